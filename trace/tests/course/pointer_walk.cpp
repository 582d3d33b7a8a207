// SPDX-License-Identifier: MIT
// A pointer walk over an array: from its first element to one past its
// last, finding the first negative number and the sum of those before it.
#include <iostream>

int main()
{
	int values[6] = {};
	std::cout << "Six numbers from -1000 to 1000: ";
	for (int *p = values; p != values + 6; ++p) {
		if (!(std::cin >> *p) || *p < -1000 || *p > 1000) {
			std::cout << "Not a small number.\n";
			return 1;
		}
	}
	int sum = 0;
	const int *p = values;
	while (p != values + 6 && *p >= 0) {
		sum += *p;
		++p;
	}
	if (p == values + 6)
		std::cout << "No negative number; the sum is " << sum << ".\n";
	else
		std::cout << "The first negative, " << *p << ", is at " << p - values << "; the sum before it is "
			  << sum << ".\n";
	return 0;
}
