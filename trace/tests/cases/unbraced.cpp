// SPDX-License-Identifier: MIT
// Unbraced bodies everywhere: if, else, while, for, and a declaration as
// one.
#include <iostream>

int main()
{
	int n = 2, sum = 0;
	if (n > 1)
		sum = 1;
	else
		sum = 2;
	while (n > 0)
		n--;
	for (int k = 0; k < 3; k++)
		if (k % 2)
			sum += k;
		else if (k)
			sum -= 1;
	std::cout << sum << '\n';
	return 0;
}
