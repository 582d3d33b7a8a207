// SPDX-License-Identifier: MIT
// std::sort with a comparator: words sorted by their length, the shorter
// first, and alphabetically among those of one length.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

bool shorter(const std::string &a, const std::string &b)
{
	if (a.size() != b.size())
		return a.size() < b.size();
	return a < b;
}

int main()
{
	std::vector<std::string> words;
	std::string word;
	std::cout << "Words: ";
	while (words.size() < 100 && std::cin >> word)
		words.push_back(word);
	std::sort(words.begin(), words.end(), shorter);
	for (const std::string &w : words)
		std::cout << w << '\n';
	std::cout << words.size() << " words\n";
	return 0;
}
