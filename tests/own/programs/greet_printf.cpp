// SPDX-License-Identifier: MIT
// Greets a name with printf, whose output the page's trace cannot follow
#include <cstdio>
#include <iostream>
#include <string>

int main()
{
	std::string name;
	std::cout << "Your name: " << std::flush;
	if (!(std::cin >> name))
		return 1;
	std::printf("Hello, %s!\n", name.c_str());
	return 0;
}
