// SPDX-License-Identifier: MIT
// A block's variable in each pass of a loop: out of scope before its
// declaration, and not set in a pass where a jump went past it.
#include <iostream>

int main()
{
	int answer = 0;
	for (int pass = 0; pass < 2; pass++) {
		int seen = pass * 10;
		switch (pass) {
		case 0:
			int later;
			later = 5;
			std::cout << later << '\n';
			break;
		case 1:
			std::cin >> answer;
			std::cout << seen + answer << '\n';
			break;
		}
	}
	return 0;
}
