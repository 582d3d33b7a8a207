// SPDX-License-Identifier: MIT
// Range-for loops: braced and not, over an array and a string, with a
// reference that writes through to the array.
#include <iostream>
#include <string>

int main()
{
	int counts[3] = {1, 2, 3};
	std::string word = "ab";
	for (int &c : counts)
		c *= 10;
	for (char letter : word) {
		std::cout << letter;
	}
	std::cout << '\n';
	return counts[0] == 10 ? 0 : 1;
}
