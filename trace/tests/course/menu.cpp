// SPDX-License-Identifier: MIT
// A do-while menu: it is shown at least once, and again until the user
// quits or the input ends.
#include <iostream>

int main()
{
	int choice = 0;
	int total = 0;
	do {
		std::cout << "1) add 10  2) take 10  3) show  4) quit\nChoice: ";
		if (!(std::cin >> choice)) {
			std::cout << "\nBye.\n";
			return 0;
		}
		if (choice == 1) {
			if (total <= 1000)
				total += 10;
			else
				std::cout << "The total is full.\n";
		} else if (choice == 2) {
			if (total >= 10)
				total -= 10;
			else
				std::cout << "Nothing to take.\n";
		} else if (choice == 3) {
			std::cout << "Total: " << total << '\n';
		} else if (choice != 4) {
			std::cout << "No such choice.\n";
		}
	} while (choice != 4);
	std::cout << "Final total: " << total << '\n';
	return 0;
}
