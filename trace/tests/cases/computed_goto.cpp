// SPDX-License-Identifier: MIT
// A goto to a label whose address is taken, an extension of GNU's.
int main()
{
	void *next = &&done;
	goto *next;
done:
	return 0;
}
