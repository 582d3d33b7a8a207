// SPDX-License-Identifier: MIT
// A class defined in a function may not have functions of its own: they
// would run unwatched.
int main()
{
	struct Counter {
		int n = 0;
		int next() { return ++n; }
	};
	Counter c;
	return c.next() - 1;
}
