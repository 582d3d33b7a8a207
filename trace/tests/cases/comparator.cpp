// SPDX-License-Identifier: MIT
// Functions called through a pointer or a reference are watched: a
// comparator given to std::sort, a predicate that std::count_if calls
// once an element, whose calls go on in one step of the statement, and
// functions that a call takes as its argument.
#include <algorithm>
#include <iostream>

bool descending(int a, int b)
{
	return a > b;
}

bool even(int n)
{
	return n % 2 == 0;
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
	int numbers[2] = {2, 9}; // two, which either library sorts with one comparison
	std::sort(numbers, numbers + 2, descending);
	int first = applied(twice, numbers[0]);
	int second = applied_through(twice, numbers[1]);
	long evens = std::count_if(numbers, numbers + 2, even);
	std::cout << first << ' ' << second << ' ' << evens << '\n';
	return 0;
}
