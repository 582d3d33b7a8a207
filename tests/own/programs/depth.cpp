// SPDX-License-Identifier: MIT
// A recursion that goes down until the call stack overflows
#include <iostream>

int deeper(int depth)
{
	if (depth < 0)
		return 0;
	const int below = deeper(depth + 1);
	return below + 1;
}

int main()
{
	std::cout << "Going down." << std::endl;
	std::cout << deeper(0) << '\n';
	return 0;
}
