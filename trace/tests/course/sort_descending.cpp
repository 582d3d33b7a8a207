// SPDX-License-Identifier: MIT
// A comparator given to std::sort: five scores, best first. The sort calls
// the comparator through a pointer.
#include <algorithm>
#include <iostream>

bool descending(int a, int b) { return a > b; }

int main()
{
	int scores[5] = {};
	std::cout << "Five scores: ";
	for (int i = 0; i < 5; i++) {
		if (!(std::cin >> scores[i])) {
			std::cout << "Not a number.\n";
			return 1;
		}
	}
	std::sort(scores, scores + 5, descending);
	std::cout << "Best first:";
	for (int i = 0; i < 5; i++)
		std::cout << ' ' << scores[i];
	std::cout << '\n';
	return 0;
}
