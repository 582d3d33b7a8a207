// SPDX-License-Identifier: MIT
// What each step writes, standard output and standard error apart.
#include <iostream>

int main()
{
	std::cout << "one";
	std::cerr << "two\n";
	std::clog << "three\n";
	std::cout << "four\n";
	return 0;
}
