// SPDX-License-Identifier: MIT
// std::stoi in a try block: a number read as text, and what is not a
// number caught and told. The tracer refuses the try block in words.
#include <iostream>
#include <stdexcept>
#include <string>

int main()
{
	std::string text;
	std::cout << "A number: ";
	if (!std::getline(std::cin, text)) {
		std::cout << "\nNo input.\n";
		return 1;
	}
	try {
		int n = std::stoi(text);
		std::cout << "Twice that is " << 2 * n << ".\n";
	} catch (const std::exception &) {
		std::cout << "That is not a number I can use.\n";
		return 1;
	}
	return 0;
}
