// SPDX-License-Identifier: MIT
// Statements that hold temporaries, which end with the statement: string
// concatenation, std::to_string, a string made and printed, std::setfill.
#include <iomanip>
#include <iostream>
#include <string>

int main()
{
	std::string name = "Ada";
	int n = 7;
	std::string greeting;
	greeting = "Hi " + name;
	greeting += ", " + std::to_string(n) + " times";
	name = name + "c";
	std::cout << std::string(3, '*') << greeting << '\n';
	std::cout << std::string("a") << name << '\n';
	std::cout << std::setfill('.') << std::setw(6) << n << std::setfill(' ') << '\n';
	return 0;
}
