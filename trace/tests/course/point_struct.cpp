// SPDX-License-Identifier: MIT
// A struct: two points read, and the square of their distance, computed in
// a width where it cannot overflow.
#include <iostream>

struct Point {
	int x = 0;
	int y = 0;
};

long long squared_distance(Point a, Point b)
{
	long long dx = static_cast<long long>(a.x) - b.x;
	long long dy = static_cast<long long>(a.y) - b.y;
	if (dx < 0)
		dx = -dx;
	if (dy < 0)
		dy = -dy;
	if (dx > 2000000000 || dy > 2000000000)
		return -1;
	return dx * dx + dy * dy;
}

int main()
{
	Point a, b;
	std::cout << "Two points (x y x y): ";
	if (!(std::cin >> a.x >> a.y >> b.x >> b.y)) {
		std::cout << "I need four numbers.\n";
		return 1;
	}
	long long d = squared_distance(a, b);
	if (d < 0)
		std::cout << "Too far apart.\n";
	else
		std::cout << "Squared distance: " << d << '\n';
	return 0;
}
