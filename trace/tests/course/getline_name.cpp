// SPDX-License-Identifier: MIT
// std::string with std::getline: whole lines, spaces and all, and a blank
// line told apart from the end of the input.
#include <iostream>
#include <string>

int main()
{
	std::string name;
	std::cout << "Your name: ";
	if (!std::getline(std::cin, name)) {
		std::cout << "\nNo input.\n";
		return 1;
	}
	if (name.empty()) {
		std::cout << "You gave no name.\n";
		return 0;
	}
	std::string town;
	std::cout << "Your town: ";
	std::getline(std::cin, town);
	std::cout << "Hello, " << name << "! Your name has " << name.size() << " characters.\n";
	if (town.empty())
		std::cout << "No town given.\n";
	else
		std::cout << "Greetings to " << town << ".\n";
	return 0;
}
