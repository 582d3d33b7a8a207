// SPDX-License-Identifier: MIT
// A switch with no default in a loop that reads: a code that matches no
// case is passed over, and the loop's condition reads the next one.
#include <iostream>

int main()
{
	int code = 0;
	int total = 0;
	std::cout << "Codes (1 tea, 2 coffee, 3 soup), then the end of input: ";
	while (std::cin >> code) {
		switch (code) {
		case 1:
			total += 120;
			break;
		case 2:
			total += 150;
			break;
		case 3:
			total += 200;
			break;
		}
	}
	std::cout << "Total: " << total << " cents\n";
	return 0;
}
