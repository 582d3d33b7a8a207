// SPDX-License-Identifier: MIT
// A switch that falls through: the days of a month, and the prizes won from
// a level, each level winning also those below it.
#include <iostream>

int main()
{
	int month = 0;
	std::cout << "Month (1-12): ";
	if (!(std::cin >> month)) {
		std::cout << "Not a number.\n";
		return 1;
	}
	int days = 0;
	switch (month) {
	case 2:
		days = 28;
		break;
	case 4:
	case 6:
	case 9:
	case 11:
		days = 30;
		break;
	case 1:
	case 3:
	case 5:
	case 7:
	case 8:
	case 10:
	case 12:
		days = 31;
		break;
	default:
		std::cout << "No such month.\n";
		return 1;
	}
	std::cout << days << " days\nPrizes:";
	switch (month % 4) {
	case 3:
		std::cout << " gold";
		[[fallthrough]];
	case 2:
		std::cout << " silver";
		[[fallthrough]];
	case 1:
		std::cout << " bronze";
		break;
	default:
		std::cout << " none";
	}
	std::cout << '\n';
	return 0;
}
