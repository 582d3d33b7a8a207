// SPDX-License-Identifier: MIT
// A point read into a struct, a variable whose value the page cannot show
#include <iostream>

struct Point {
	int x;
	int y;
};

int main()
{
	Point p{0, 0};
	std::cout << "x and y: " << std::flush;
	if (!(std::cin >> p.x >> p.y))
		return 1;
	std::cout << "Distance from the axes: " << p.x + p.y << '\n';
	return 0;
}
