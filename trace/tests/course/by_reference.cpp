// SPDX-License-Identifier: MIT
// Parameters by value and by reference: the copy changes nothing in main,
// the reference changes main's variable.
#include <iostream>

void add_one_to_copy(int n)
{
	if (n < 1000)
		n++;
	std::cout << "inside the copy: " << n << '\n';
}

void add_one(int &n)
{
	if (n < 1000)
		n++;
}

void swap_values(int &a, int &b)
{
	int kept = a;
	a = b;
	b = kept;
}

int main()
{
	int a = 0, b = 0;
	std::cout << "Two numbers: ";
	if (!(std::cin >> a >> b)) {
		std::cout << "I need two numbers.\n";
		return 1;
	}
	add_one_to_copy(a);
	std::cout << "after the copy: " << a << '\n';
	add_one(a);
	std::cout << "after the reference: " << a << '\n';
	swap_values(a, b);
	std::cout << "swapped: " << a << ' ' << b << '\n';
	return 0;
}
