// SPDX-License-Identifier: MIT
// A struct is shown only if each of its fields is: one that holds a
// std::list is refused, and so is a vector of it, at the line of the
// variable.
#include <list>
#include <vector>

struct Playlist {
	int length = 0;
	std::list<int> songs;
};

int main()
{
	int count = 2;
	std::vector<Playlist> lists(static_cast<std::size_t>(count));
	return static_cast<int>(lists.size()) - count;
}
