// SPDX-License-Identifier: MIT
// Objects of the source's classes given to the library as braced lists,
// which have no type of their own: an aggregate, and in a function a class
// with a constructor, each put in a vector.
#include <iostream>
#include <string>
#include <vector>

struct Item {
	std::string name;
	int count;
};

struct Point {
	Point(int across, int up) : x(across), y(up) {}
	int sum() const { return x + y; }

	int x;
	int y;
};

int made(int across)
{
	std::vector<Point> points;
	points.push_back({across, 2});
	return points[0].sum();
}

int main()
{
	std::vector<Item> items;
	int count = 0;
	std::cin >> count;
	items.push_back({"pear", count});
	std::cout << items.size() << ' ' << items[0].count << ' ' << made(count) << '\n';
	return 0;
}
