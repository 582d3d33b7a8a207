// SPDX-License-Identifier: MIT
// A do-while, braced and not, whose condition stands on its own line.
#include <iostream>

int main()
{
	int n = 0;
	do {
		n += 2;
	} while (n < 5);
	do
		n--;
	while (n > 4);
	std::cout << n << '\n';
	return 0;
}
