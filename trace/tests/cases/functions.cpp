// SPDX-License-Identifier: MIT
// Functions other than main: a read inside one, writes to main's
// variables through a reference, a pointer and std::getline, and output
// that a statement writes once a call in it has returned.
#include <iostream>
#include <string>

int asked(const char *prompt)
{
	int n = 0;
	std::cout << prompt << std::flush;
	std::cin >> n;
	return n;
}

void doubled(int &n)
{
	n *= 2;
}

void cleared(int *p)
{
	*p = 0;
}

int twice(int n)
{
	return 2 * n;
}

int main()
{
	int first = asked("First : ");
	doubled(first);
	int second;
	cleared(&second);
	std::string line;
	std::getline(std::cin >> std::ws, line);
	std::cout << first << ' ' << twice(second) << ' ' << line << '\n';
	return 0;
}
