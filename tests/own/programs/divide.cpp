// SPDX-License-Identifier: MIT
// Divides one number by another, each typed in turn
#include <iostream>

int main()
{
	int dividend = 0, divisor = 0;
	std::cout << "Dividend: ";
	std::cin >> dividend;
	std::cout << "Divisor: ";
	std::cin >> divisor;
	const int quotient = dividend / divisor;
	std::cout << "Quotient: " << quotient << '\n';
	return 0;
}
