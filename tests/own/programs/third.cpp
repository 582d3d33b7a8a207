// SPDX-License-Identifier: MIT
// A third of a number, in long double
#include <iostream>

int main()
{
	long double number = 0;
	std::cout << "Number: ";
	std::cin >> number;
	const long double third = number / 3;
	std::cout << "A third: " << third << '\n';
	return 0;
}
