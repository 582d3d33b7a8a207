// SPDX-License-Identifier: MIT
// The largest of three numbers, found with the conditional operator
#include <iostream>

int main()
{
	int a = 0, b = 0, c = 0;
	std::cout << "Three numbers: " << std::flush;
	if (!(std::cin >> a >> b >> c))
		return 1;
	int largest = a > b ? a : b;
	largest = c > largest ? c : largest;
	std::cout << "Largest: " << largest << '\n';
	return 0;
}
