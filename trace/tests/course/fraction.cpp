// SPDX-License-Identifier: MIT
// A member function and an operator<< overload: a fraction that reduces
// itself, and prints as a/b.
#include <iostream>

struct Fraction {
	long long top = 0;
	long long bottom = 1;

	void reduce()
	{
		long long a = top < 0 ? -top : top, b = bottom;
		while (b != 0) {
			long long r = a % b;
			a = b;
			b = r;
		}
		if (a > 1) {
			top /= a;
			bottom /= a;
		}
	}
};

std::ostream &operator<<(std::ostream &out, const Fraction &f) { return out << f.top << '/' << f.bottom; }

int main()
{
	Fraction f;
	int top = 0, bottom = 0;
	std::cout << "A fraction (top bottom): ";
	if (!(std::cin >> top >> bottom) || bottom == 0) {
		std::cout << "I need two numbers, the second not 0.\n";
		return 1;
	}
	// In a wider type, the signs can move to the top without overflow.
	f.top = bottom < 0 ? -static_cast<long long>(top) : top;
	f.bottom = bottom < 0 ? -static_cast<long long>(bottom) : bottom;
	std::cout << f << " is ";
	f.reduce();
	std::cout << f << '\n';
	return 0;
}
