// SPDX-License-Identifier: MIT
// Temporaries: a reference to const bound to the string that a function
// returns, and a range-for over a returned string, both alive to the end.
#include <iostream>
#include <string>

std::string shouted(const std::string &text)
{
	std::string loud = text;
	for (char &c : loud) {
		if (c >= 'a' && c <= 'z')
			c = static_cast<char>(c - 'a' + 'A');
	}
	return loud + "!";
}

int main()
{
	std::string word;
	std::cout << "A word: ";
	if (!(std::cin >> word)) {
		std::cout << "\nNo word.\n";
		return 1;
	}
	const std::string &loud = shouted(word);
	std::cout << loud << '\n';
	int capitals = 0;
	for (char c : shouted(word)) {
		if (c >= 'A' && c <= 'Z')
			capitals++;
	}
	std::cout << capitals << " capitals in " << loud.size() << " characters\n";
	return 0;
}
