// SPDX-License-Identifier: MIT
// Integer overflow handled with checks: a sum and a product computed only
// when they fit in an int, with no undefined behaviour.
#include <iostream>
#include <limits>

bool add(int a, int b, int &result)
{
	if ((b > 0 && a > std::numeric_limits<int>::max() - b) || (b < 0 && a < std::numeric_limits<int>::min() - b))
		return false;
	result = a + b;
	return true;
}

bool multiply(int a, int b, int &result)
{
	long long wide = static_cast<long long>(a) * b;
	if (wide > std::numeric_limits<int>::max() || wide < std::numeric_limits<int>::min())
		return false;
	result = static_cast<int>(wide);
	return true;
}

int main()
{
	int a = 0, b = 0;
	std::cout << "Two numbers: ";
	if (!(std::cin >> a >> b)) {
		std::cout << "I need two numbers.\n";
		return 1;
	}
	int result = 0;
	if (add(a, b, result))
		std::cout << a << " + " << b << " = " << result << '\n';
	else
		std::cout << a << " + " << b << " overflows\n";
	if (multiply(a, b, result))
		std::cout << a << " * " << b << " = " << result << '\n';
	else
		std::cout << a << " * " << b << " overflows\n";
	return 0;
}
