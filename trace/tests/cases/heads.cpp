// SPDX-License-Identifier: MIT
// Heads that a scan of the text could misread: a parenthesis in a comment
// before one and after its last part, one in a string, and a for with no
// parts.
int main()
{
	int n = 0;
	if /* ( */ (n == 0)
		n = 1;
	while (n < 3 && ")("[0] == ')' /* ) */)
		n++;
	for (;;)
		break;
	return n - 3;
}
