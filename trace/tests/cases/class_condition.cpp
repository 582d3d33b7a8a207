// SPDX-License-Identifier: MIT
// A condition variable of a class type is refused: the trace copies it.
#include <optional>

int main()
{
	if (std::optional<int> o = 3)
		return *o - 3;
	return 1;
}
