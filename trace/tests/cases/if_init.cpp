// SPDX-License-Identifier: MIT
// An if with an initialiser, and an unbraced if inside it whose body is a
// return: the return stays the inner if's.
#include <iostream>

int main()
{
	int total = 0;
	bool flag = false;
	std::cin >> total;
	if (int m = total; m > 0)
		if (flag) return 2;
	std::cout << "kept on\n";
	return 0; // NOLINT(clang-analyzer-core.StackAddressEscape): the watched copy keeps the addresses of main's variables, and reads none once main returns
}
