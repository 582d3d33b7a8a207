// SPDX-License-Identifier: MIT
// An array whose length is read, an extension of C's that C++ does not
// have, is refused in words.
#include <iostream>

int main()
{
	int n = 0;
	std::cin >> n;
	int marks[n];
	marks[0] = 1;
	return marks[0];
}
