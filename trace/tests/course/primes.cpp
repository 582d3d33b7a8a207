// SPDX-License-Identifier: MIT
// Early returns: a prime test that answers as soon as it knows, and a
// description that returns from each case.
#include <iostream>

bool is_prime(int n)
{
	if (n < 2)
		return false;
	if (n % 2 == 0)
		return n == 2;
	for (int d = 3; d <= n / d; d += 2) {
		if (n % d == 0)
			return false;
	}
	return true;
}

const char *described(int n)
{
	if (n < 0)
		return "negative";
	if (n == 0)
		return "zero";
	if (is_prime(n))
		return "prime";
	return "composite or one";
}

int main()
{
	int n = 0;
	std::cout << "Numbers: ";
	while (std::cin >> n)
		std::cout << n << " is " << described(n) << '\n';
	return 0;
}
