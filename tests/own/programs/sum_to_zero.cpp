// SPDX-License-Identifier: MIT
// Adds up the numbers typed, until a 0 ends them
#include <iostream>

int main()
{
	int sum = 0;
	int number = 0;
	std::cout << "Number (0 ends): " << std::flush;
	while (std::cin >> number && number != 0) {
		sum += number;
		std::cout << "Number (0 ends): " << std::flush;
	}
	std::cout << "Sum: " << sum << '\n';
	return 0;
}
