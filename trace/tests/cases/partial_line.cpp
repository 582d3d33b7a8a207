// SPDX-License-Identifier: MIT
// Reads of a line that go on in it past one read, with nothing run between
// them: a line longer than a read takes, and input that ends in the middle
// of a line.
#include <iostream>
#include <string>

int main()
{
	std::string line;
	int lines = 0;
	while (std::getline(std::cin, line))
		lines++;
	std::cout << lines << " lines, the last \"" << line << "\"\n";
	return 0;
}
