// SPDX-License-Identifier: MIT
// Function-like macros: one that gives a value, assigned to a variable
// declared without one, and one that is a whole statement, in a sort of
// three numbers.
#include <iostream>

#define SQUARE(x) ((x) * (x))
#define SWAP(a, b)                                                                                                     \
	do {                                                                                                           \
		int kept = (a);                                                                                        \
		(a) = (b);                                                                                             \
		(b) = kept;                                                                                            \
	} while (0)

int main()
{
	int a = 0, b = 0, c = 0;
	std::cout << "Three numbers from -1000 to 1000: ";
	if (!(std::cin >> a >> b >> c) || a < -1000 || a > 1000 || b < -1000 || b > 1000 || c < -1000 || c > 1000) {
		std::cout << "Out of range.\n";
		return 1;
	}
	if (a > b)
		SWAP(a, b);
	if (b > c)
		SWAP(b, c);
	if (a > b)
		SWAP(a, b);
	int squares;
	squares = SQUARE(a) + SQUARE(b) + SQUARE(c);
	std::cout << a << ' ' << b << ' ' << c << ", squares add up to " << squares << '\n';
	return 0;
}
