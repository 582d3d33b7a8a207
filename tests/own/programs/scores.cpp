// SPDX-License-Identifier: MIT
// A name, then scores to the end of input: each kept, then the best
#include <iostream>
#include <string>
#include <vector>

int main()
{
	std::string name;
	std::vector<int> scores;
	std::cout << "Name: ";
	std::getline(std::cin, name);
	std::cout << "Scores: ";
	int score = 0;
	while (std::cin >> score)
		scores.push_back(score);
	int best = 0;
	for (const int kept : scores) {
		if (kept > best)
			best = kept;
	}
	std::cout << name << ": " << scores.size() << " scores, the best " << best << '\n';
	return 0;
}
