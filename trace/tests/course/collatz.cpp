// SPDX-License-Identifier: MIT
// A recursion deeper than 64 calls, with the call inside a condition: does
// a number reach 1 in the Collatz steps, within a budget of steps?
#include <iostream>

bool reaches_one(long long n, int budget, int &steps)
{
	if (n == 1)
		return true;
	if (budget == 0)
		return false;
	long long next = n % 2 == 0 ? n / 2 : 3 * n + 1;
	if (reaches_one(next, budget - 1, steps)) {
		steps++;
		return true;
	}
	return false;
}

int main()
{
	long long n = 0;
	std::cout << "A number from 1 to 1000000: ";
	if (!(std::cin >> n) || n < 1 || n > 1000000) {
		std::cout << "Not in range.\n";
		return 1;
	}
	int steps = 0;
	if (reaches_one(n, 600, steps))
		std::cout << n << " reaches 1 in " << steps << " steps\n";
	else
		std::cout << n << " needs more than 600 steps\n";
	return 0;
}
