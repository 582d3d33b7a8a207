// SPDX-License-Identifier: MIT
// Constructors and destructors are watched: initialisers of a base and of
// members, each a step at its line; a constructor that delegates; a
// destructor that writes; one object made before main and gone after it.
// An initialiser with nothing in its parentheses, and a braced one that
// converts a constant, are no steps: a marker in braces would make the
// conversion a narrowing.
#include <iostream>

int counted(int n)
{
	return n + 1;
}

struct Named {
	explicit Named(const char *text) : name(text) {}
	~Named() { std::cout << "gone: " << name << '\n'; }
	const char *name;
};

struct Box : Named {
	Box(int w, int h)
		: Named("box"),
		  width(counted(w)),
		  height{h},
		  scale{1},
		  count()
	{
		std::cout << "made " << width << 'x' << height << '\n';
	}
	Box() : Box(1, 1) {}
	int width;
	int height;
	double scale;
	int count;
};

Box first(2, 3);

int area()
{
	Box box;
	return box.width * box.height;
}

int main()
{
	int a = area();
	std::cout << a << '\n';
	return 0;
}
