// SPDX-License-Identifier: MIT
// More steps than an answer's record keeps.
int main()
{
	int n = 0;
	while (n < 30)
		n++;
	return n == 30 ? 0 : 1;
}
