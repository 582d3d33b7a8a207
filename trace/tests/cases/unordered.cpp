// SPDX-License-Identifier: MIT
// A std::unordered_map is refused: the order of its elements is the
// library's own, which differs from one library to the next.
#include <string>
#include <unordered_map>

int main()
{
	std::unordered_map<std::string, int> ages;
	ages["Ada"] = 36;
	return ages.size() == 1 ? 0 : 1;
}
