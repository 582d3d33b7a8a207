// SPDX-License-Identifier: MIT
// A condition variable in an if, a switch and a while, and a switch with
// an initialiser.
#include <iostream>

int main()
{
	int n = 3;
	if (int half = n / 2)
		std::cout << "half " << half << '\n';
	switch (int rest = n % 2) {
	case 0:
		std::cout << "even\n";
		break;
	default:
		std::cout << "odd " << rest << '\n';
	}
	switch (int twice = 2 * n; twice) {
	case 6:
		std::cout << "six\n";
		break;
	}
	while (int left = n--)
		std::cout << left;
	std::cout << '\n';
	return 0;
}
