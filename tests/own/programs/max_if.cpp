// SPDX-License-Identifier: MIT
// The largest of three numbers, found with if statements
#include <iostream>

int main()
{
	int a = 0, b = 0, c = 0;
	std::cout << "Three numbers: " << std::flush;
	if (!(std::cin >> a >> b >> c))
		return 1;
	int largest = a;
	if (b > largest)
		largest = b;
	if (c > largest)
		largest = c;
	std::cout << "Largest: " << largest << '\n';
	return 0;
}
