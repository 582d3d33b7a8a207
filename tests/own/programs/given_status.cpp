// SPDX-License-Identifier: MIT
// Ends with the status it is given, which a shell cuts to its low 8 bits
#include <iostream>

int main()
{
	int status = 0;
	std::cout << "Status: ";
	std::cin >> status;
	return status;
}
