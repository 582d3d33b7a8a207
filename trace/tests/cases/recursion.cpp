// SPDX-License-Identifier: MIT
// A recursion in a condition, nested deeper than the conditions whose
// outcomes join the steps where their evaluations began: the deeper ones
// each have a step of their own, and every outcome is its own condition's.
#include <iostream>

int down(int n)
{
	if (n == 0)
		return 0;
	if (down(n - 1) % 2 == 0)
		return n;
	return n + 1;
}

int main()
{
	const int got = down(6);
	std::cout << got << '\n';
	return 0;
}
