// SPDX-License-Identifier: MIT
// Words kept in a std::list, a variable whose value the page cannot show
#include <iostream>
#include <list>
#include <string>

int main()
{
	std::string word;
	std::list<std::string> words;
	while (std::cin >> word)
		words.push_back(word);
	std::cout << words.size() << " words\n";
	return 0;
}
