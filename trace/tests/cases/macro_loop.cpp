// SPDX-License-Identifier: MIT
// A loop whose head a macro writes has no place for its markers.
#define REPEAT(n) for (int i = 0; i < (n); i++)

int main()
{
	int total = 0;
	REPEAT(3)
		total += 2;
	return total - 6;
}
