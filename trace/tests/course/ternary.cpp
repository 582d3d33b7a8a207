// SPDX-License-Identifier: MIT
// The ternary operator: the larger of two numbers, their parity, and a
// word in the singular or the plural.
#include <iostream>

int main()
{
	int a = 0, b = 0;
	std::cout << "Two numbers: ";
	if (!(std::cin >> a >> b)) {
		std::cout << "I need two numbers.\n";
		return 1;
	}
	int larger = a > b ? a : b;
	std::cout << "The larger is " << larger << ", which is " << (larger % 2 == 0 ? "even" : "odd") << ".\n";
	// The distance in a wider type: it overflows an int.
	long long apart = a > b ? static_cast<long long>(a) - b : static_cast<long long>(b) - a;
	std::cout << "They are " << apart << (apart == 1 ? " step" : " steps") << " apart.\n";
	return 0;
}
