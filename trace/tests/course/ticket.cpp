// SPDX-License-Identifier: MIT
// Nested conditions: a ticket's price from the visitor's age and whether
// they are a member.
#include <iostream>

int main()
{
	int age = 0;
	char member = 'n';
	std::cout << "Age: ";
	if (!(std::cin >> age)) {
		std::cout << "No age given.\n";
		return 1;
	}
	std::cout << "Member (y/n): ";
	std::cin >> member;
	int price = 0;
	if (age < 0 || age > 150) {
		std::cout << "That age is not possible.\n";
		return 1;
	} else if (age < 12) {
		if (age < 3)
			price = 0;
		else
			price = 5;
	} else {
		if (member == 'y') {
			if (age >= 65)
				price = 4;
			else
				price = 8;
		} else {
			price = age >= 65 ? 6 : 12;
		}
	}
	std::cout << "Price: " << price << '\n';
	return 0;
}
