// SPDX-License-Identifier: MIT
// Functions in a namespace and in an extern block are watched as those at
// the top are.
#include <iostream>

namespace shapes {
int area(int width, int height)
{
	return width * height;
}
} // namespace shapes

extern "C" {
int doubled(int n)
{
	return 2 * n;
}
}

int main()
{
	int a = shapes::area(2, 3);
	std::cout << doubled(a) << '\n';
	return 0;
}
