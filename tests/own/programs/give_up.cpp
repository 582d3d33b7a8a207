// SPDX-License-Identifier: MIT
// Goes on on "yes", and gives up with abort() on any other answer
#include <cstdlib>
#include <iostream>
#include <string>

int main()
{
	std::string answer;
	std::cout << "Go on? ";
	std::cin >> answer;
	if (answer != "yes") {
		std::cerr << "Giving up.\n";
		std::abort();
	}
	std::cout << "Going on.\n";
	return 0;
}
