// SPDX-License-Identifier: MIT
// The library's containers, shown with their size and elements: a vector
// that grows as it reads, of numbers, of bools, of vectors and of structs;
// an array, a set, a map and a pair; long vectors and texts cut within the
// record's limit, what is left counted: the first element, and the last,
// shown as far as they go.
#include <array>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Item {
	std::string name;
	int count = 0;
};

using Row = std::vector<int>;

int main()
{
	std::vector<int> read;
	std::vector<bool> seen(3);
	std::array<double, 2> scale = {0.5, 2};
	std::set<char> letters = {'b', 'a'};
	std::map<std::string, int> stock;
	std::pair<int, std::string> best = {1, "one"};
	std::vector<Row> grid(2, Row(3, 7));
	std::vector<Item> items(1);
	int x = 0;
	while (std::cin >> x)
		read.push_back(x);
	seen.flip();
	std::string key = "pear";
	std::string_view shown = key;
	stock[key] = 3;
	stock[key] += 1;
	items[0].name = key;
	for (const Item &item : items)
		std::cout << item.name << ' ' << item.count << '\n';
	std::vector<int> many(1000);
	for (std::size_t i = 0; i < 3; i++)
		many[i] = static_cast<int>(i) + 1;
	std::string long_text(300, 'z');
	const char *start = long_text.c_str();
	std::vector<std::string> texts(3, long_text);
	std::pair<int, std::string> last = {4, long_text};
	return read.size() + seen.size() + scale.size() + letters.size() + stock.size() + best.second.size() + shown.size() +
		       grid.size() + many.size() + texts.size() + last.second.size() + static_cast<std::size_t>(start[0]) ==
		       0;
}
