// SPDX-License-Identifier: MIT
// Structs and enums of the source, shown by their fields' and values'
// names: in a namespace, in an anonymous namespace, within a struct; with
// a bit-field, an array, a reference, a member function, a struct within;
// an enum class and a plain enum, and a value that has no name.
#include <iostream>
#include <string>

namespace shapes {
enum class Color { red, green, blue };
struct Point {
	int x = 0;
	int y = 0;
};
} // namespace shapes

namespace {
struct Label {
	std::string text;
	char mark[4];
};
} // namespace

struct Shape {
	enum Kind { circle, square };
	struct Size {
		unsigned width : 4;
		unsigned height : 4;
	};
	Kind kind;
	shapes::Color color;
	shapes::Point corners[2];
	Size size;

	int area() const { return size.width * size.height; }
};

typedef struct Pair Pair;
struct Pair {
	const int &left;
	long right;
};

int main()
{
	shapes::Point origin;
	shapes::Color color = shapes::Color::green;
	Label label{"box", "ab"};
	Shape shape{Shape::square, shapes::Color::blue, {{1, 2}, {3, 4}}, {2, 3}};
	int held = 9;
	Pair pair{held, -1};
	Shape::Kind odd = Shape::square;
	std::cin >> origin.x;
	held = shape.area();
	color = static_cast<shapes::Color>(5);
	++shape.size.width;
	odd = Shape::circle;
	std::cout << label.text << ' ' << pair.left + pair.right << ' ' << odd << '\n';
	return origin.x == 4 && held == 6 && color != shapes::Color::red ? 0 : 1;
}
