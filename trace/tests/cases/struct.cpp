// SPDX-License-Identifier: MIT
// A variable of a type that the record cannot show is refused.
struct Point {
	int x, y;
};

int main()
{
	Point p{1, 2};
	return p.x + p.y - 3;
}
