// SPDX-License-Identifier: MIT
// More steps than an answer's record keeps: what the steps past the limit
// write is on none of the steps kept.
#include <iostream>

int main()
{
	int n = 0;
	while (n < 30) {
		std::cout << n % 10;
		n++;
	}
	std::cout << '\n';
	return n == 30 ? 0 : 1;
}
