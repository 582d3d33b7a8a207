// SPDX-License-Identifier: MIT
// The test that ends a range-for is a step: after the last pass, after a
// continue, over an empty range, and inside a loop that is left by a
// break, which is no test; a break from a switch in the loop leaves only
// the switch.
#include <iostream>
#include <string>

int main()
{
	const std::string words[] = {"a", "", "c"};
	int letters = 0;
	for (const std::string &word : words) {
		for (char c : word) {
			if (c == 'c')
				break;
			letters++;
		}
		switch (letters) {
		case 1:
			break;
		}
		if (word.empty())
			continue;
	}
	for (const std::string &word : words)
		if (word.empty())
			break;
	std::cout << letters << '\n';
	return 0;
}
