// SPDX-License-Identifier: MIT
// Functions called through a pointer or a reference are watched: a
// comparator given to std::sort, and functions that a call takes as its
// argument.
#include <algorithm>
#include <iostream>

bool descending(int a, int b)
{
	return a > b;
}

int twice(int n)
{
	return 2 * n;
}

int applied(int (*to)(int), int n)
{
	return to(n);
}

int applied_through(int (&to)(int), int n)
{
	return to(n) + 1;
}

int main()
{
	int numbers[3] = {2, 9, 4};
	std::sort(numbers, numbers + 3, descending);
	int first = applied(twice, numbers[0]);
	int second = applied_through(twice, numbers[2]);
	std::cout << first << ' ' << second << '\n';
	return 0;
}
