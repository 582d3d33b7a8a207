// SPDX-License-Identifier: MIT
// The average of two numbers, with a slip: the name of its total is misspelt
#include <iostream>

int main()
{
	int a = 0, b = 0;
	std::cout << "Two numbers: " << std::flush;
	if (!(std::cin >> a >> b))
		return 1;
	int total = a + b;
	std::cout << "Average: " << totl / 2 << '\n';
	return 0;
}
