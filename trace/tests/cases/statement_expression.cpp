// SPDX-License-Identifier: MIT
// A statement expression, an extension of GNU's, is refused in words.
int main()
{
	int n = ({
		int m = 2;
		m * 3;
	});
	return n - 6;
}
