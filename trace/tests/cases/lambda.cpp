// SPDX-License-Identifier: MIT
// A lambda is refused.
int main()
{
	int n = 1;
	auto twice = [](int x) { return 2 * x; };
	return twice(n) - 2;
}
