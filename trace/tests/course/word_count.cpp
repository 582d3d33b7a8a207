// SPDX-License-Identifier: MIT
// std::map: how often each word of the input comes, in alphabetical order.
#include <iostream>
#include <map>
#include <string>

int main()
{
	std::map<std::string, int> counts;
	std::string word;
	while (std::cin >> word) {
		int &count = counts[word];
		if (count < 1000000)
			count++;
	}
	if (counts.empty()) {
		std::cout << "No words.\n";
		return 0;
	}
	for (const auto &[text, count] : counts)
		std::cout << text << ": " << count << '\n';
	std::cout << counts.size() << " different words\n";
	return 0;
}
