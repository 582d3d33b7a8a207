// SPDX-License-Identifier: MIT
// constexpr: one function used at compile time, for an array's size and a
// static_assert, and at run time, on numbers read.
#include <iostream>

constexpr long long power(long long base, int exponent)
{
	long long result = 1;
	for (int i = 0; i < exponent; i++)
		result *= base;
	return result;
}

static_assert(power(2, 10) == 1024);

int main()
{
	constexpr long long slots = power(2, 3);
	int squares[slots] = {};
	for (int i = 0; i < slots; i++)
		squares[i] = static_cast<int>(power(i, 2));
	std::cout << "Squares:";
	for (int s : squares)
		std::cout << ' ' << s;
	std::cout << "\nBase and exponent (0-9 each): ";
	int base = 0, exponent = 0;
	if (!(std::cin >> base >> exponent) || base < 0 || base > 9 || exponent < 0 || exponent > 9) {
		std::cout << "Out of range.\n";
		return 1;
	}
	std::cout << base << '^' << exponent << " = " << power(base, exponent) << '\n';
	return 0;
}
