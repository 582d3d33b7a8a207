// SPDX-License-Identifier: MIT
// Counts down from a number, which an assert says must be positive
#include <cassert>
#include <iostream>

int main()
{
	int start = 0;
	std::cout << "Start: ";
	std::cin >> start;
	assert(start > 0);
	for (int n = start; n > 0; n--)
		std::cout << n << '\n';
	return 0;
}
