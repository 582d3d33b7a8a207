// SPDX-License-Identifier: MIT
// String concatenation and std::to_string: a label built from pieces and
// numbers, and grown with +=.
#include <iostream>
#include <string>

int main()
{
	std::string item;
	int count = 0;
	std::cout << "Item and count: ";
	if (!(std::cin >> item >> count) || count < 0 || count > 1000) {
		std::cout << "I need a word and a count from 0 to 1000.\n";
		return 1;
	}
	std::string label = item + " x" + std::to_string(count);
	std::string plural = count == 1 ? item : item + "s";
	label += " (" + std::to_string(count * 3) + " points)";
	std::string line = "You have " + std::to_string(count) + ' ' + plural + '.';
	std::cout << label << '\n' << line << '\n' << "The label has " << label.size() << " characters.\n";
	return 0;
}
