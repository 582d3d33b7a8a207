// SPDX-License-Identifier: MIT
// Recursion: the factorial, for the numbers whose factorial fits in 64 bits.
#include <iostream>

unsigned long long factorial(int n)
{
	if (n <= 1)
		return 1;
	return static_cast<unsigned long long>(n) * factorial(n - 1);
}

int main()
{
	int n = 0;
	std::cout << "n (0 to 20): ";
	if (!(std::cin >> n)) {
		std::cout << "Not a number.\n";
		return 1;
	}
	if (n < 0 || n > 20) {
		std::cout << n << "! does not fit.\n";
		return 1;
	}
	std::cout << n << "! = " << factorial(n) << '\n';
	return 0;
}
