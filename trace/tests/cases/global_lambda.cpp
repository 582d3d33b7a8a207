// SPDX-License-Identifier: MIT
// A lambda outside every function, in a global's initialiser, is refused:
// it would run unwatched when main calls it.
auto twice = [](int x) { return 2 * x; };

int main()
{
	return twice(1) - 2;
}
