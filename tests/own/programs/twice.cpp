// SPDX-License-Identifier: MIT
// Doubles a number, read as a word and converted by std::stoi
#include <iostream>
#include <string>

int main()
{
	std::string word;
	std::cout << "Number: ";
	std::cin >> word;
	const int number = std::stoi(word);
	std::cout << "Twice: " << 2 * number << '\n';
	return 0;
}
