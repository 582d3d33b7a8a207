// SPDX-License-Identifier: MIT
// break, continue and return from inside loops and a switch in a loop.
#include <iostream>

int main()
{
	int i = 0;
	for (;;) {
		i++;
		if (i == 2)
			continue;
		switch (i) {
		case 1:
			break;
		case 3:
			std::cout << "three\n";
			break;
		default:
			return i;
		}
		if (i > 5)
			break;
	}
	return 0;
}
