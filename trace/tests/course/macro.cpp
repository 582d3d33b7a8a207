// SPDX-License-Identifier: MIT
// A function-like macro, its arguments put in parentheses, beside the
// function that would do the same.
#include <iostream>

#define SQUARE(x) ((x) * (x))
#define LARGER(a, b) ((a) > (b) ? (a) : (b))

int square(int x) { return x * x; }

int main()
{
	int n = 0, m = 0;
	std::cout << "Two numbers from -1000 to 1000: ";
	if (!(std::cin >> n >> m) || n < -1000 || n > 1000 || m < -1000 || m > 1000) {
		std::cout << "Out of range.\n";
		return 1;
	}
	std::cout << "SQUARE(" << n << " + 1) = " << SQUARE(n + 1) << '\n';
	std::cout << "square(" << n << " + 1) = " << square(n + 1) << '\n';
	int larger = LARGER(n, m);
	std::cout << "The larger is " << larger << '\n';
	return 0;
}
