// SPDX-License-Identifier: MIT
// A switch that matches no label, right before a loop's condition that
// reads: the switch took no case, and the next answer's steps are its own.
#include <iostream>

int main()
{
	int c = 0;
	while (std::cin >> c) {
		switch (c) {
		case 1:
			std::cout << "one\n";
			break;
		case 2:
			std::cout << "two\n";
			break;
		}
	}
	switch (c) {
	case 1:
		break;
	}
	return 0;
}
