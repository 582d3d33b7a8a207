// SPDX-License-Identifier: MIT
// Statements and conditions over several lines.
#include <iostream>

int main()
{
	int a = 1,
	    b = 2;
	if (a < b &&
	    b < 3)
		std::cout << "in order"
			  << '\n';
	const int sum =
		a +
		b;
	return sum - 3;
}
