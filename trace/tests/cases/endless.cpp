// SPDX-License-Identifier: MIT
// Loops whose condition is a literal stay endless to the compiler: a
// function that returns only from inside one does not seem to flow off
// its end (-Wreturn-type), and its conditions are still recorded.
#include <iostream>

int first_square_above(int limit)
{
	int n = 0;
	while (true) {
		if (n * n > limit)
			return n;
		n++;
	}
}

int halved_until_odd(int n)
{
	for (; 1;) {
		if (n % 2 != 0)
			return n;
		n /= 2;
	}
}

int digits(int n)
{
	int count = 0;
	do {
		count++;
		n /= 10;
		if (n == 0)
			return count;
	} while (true);
}

int main()
{
	std::cout << first_square_above(10) << ' ' << halved_until_odd(12) << ' ' << digits(407) << '\n';
	if (false)
		std::cout << "never\n";
	return 0;
}
