// SPDX-License-Identifier: MIT
// Types as the source writes them, which clang's dump leaves unresolved
// within a reference or an array: aliases of the source and of the
// library, a reference to a vector, an array of strings and of structs, a
// pointer to an array, a member type of a container.
#include <cstdint>
#include <string>
#include <vector>

namespace shop {
struct Price {
	std::uint8_t euros;
	std::size_t cents;
};
using Prices = std::vector<Price>;
} // namespace shop

typedef int Score;
using Table = Score[2][2];

int main()
{
	shop::Prices prices(1);
	const shop::Prices &seen = prices;
	std::string names[2] = {"ab", "c"};
	shop::Price pair[1] = {{3, 40}};
	Table table = {{1, 2}, {3, 4}};
	Score(*row)[2] = table;
	const Score &first = table[0][0];
	std::vector<std::string>::size_type count = seen.size();
	prices[0].cents = 7;
	return static_cast<int>(count) + row[0][1] + first + pair[0].euros + static_cast<int>(names[0].size()) == 9 ? 0 : 1;
}
