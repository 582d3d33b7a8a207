// SPDX-License-Identifier: MIT
// Char arithmetic: a Caesar shift of the letters of a line, the other
// characters kept.
#include <iostream>
#include <string>

char shifted(char c, int shift)
{
	if (c >= 'a' && c <= 'z')
		return static_cast<char>('a' + (c - 'a' + shift) % 26);
	if (c >= 'A' && c <= 'Z')
		return static_cast<char>('A' + (c - 'A' + shift) % 26);
	return c;
}

int main()
{
	int shift = 0;
	std::cout << "Shift: ";
	if (!(std::cin >> shift)) {
		std::cout << "Not a number.\n";
		return 1;
	}
	// A shift of any size, negative too, is one of 0 to 25.
	shift %= 26;
	if (shift < 0)
		shift += 26;
	std::string line;
	std::cout << "Text: ";
	std::getline(std::cin >> std::ws, line);
	for (std::size_t i = 0; i < line.size(); i++)
		line[i] = shifted(line[i], shift);
	std::cout << line << '\n';
	return 0;
}
