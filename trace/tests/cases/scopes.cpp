// SPDX-License-Identifier: MIT
// Variables of blocks within blocks: each is gone when its block ends, or
// when a jump leaves it, before the end of the block around it notes what
// the rest hold; none is read once its scope is over.
#include <iostream>

int main()
{
	int total = 0;
	for (int row = 0; row < 2; row++) {
		for (int column = 0; column < 2; column++) {
			int cell = row + column;
			if (cell > 1) {
				int kept = cell;
				total += kept;
			}
		}
		while (true) {
			int once = row;
			if (once >= 0)
				break;
		}
	}
	if (int twice = total * 2; twice > 0)
		for (int k = 0; k < 1; k++)
			total += twice;
	std::cout << total << '\n';
	return 0;
}
