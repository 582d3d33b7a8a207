// SPDX-License-Identifier: MIT
// Member functions are watched as other functions are: one defined in its
// class, one defined outside it, a const one, a static one, one that calls
// another through this, and those of a class in a namespace.
#include <iostream>

namespace tally {
class Counter {
public:
	void add(int n);
	int value() const { return count; }
	static int squared(int n) { return n * n; }
	void add_square(int n) { add(squared(n)); }

private:
	int count = 0;
};
} // namespace tally

void tally::Counter::add(int n)
{
	if (n > 0)
		count += n;
}

int sum_of_squares(int last)
{
	tally::Counter counter;
	for (int i = 1; i <= last; i++)
		counter.add_square(i);
	return counter.value();
}

int main()
{
	int last = 0;
	std::cin >> last;
	int sum = sum_of_squares(last);
	std::cout << sum << ' ' << tally::Counter::squared(last) << '\n';
	return 0;
}
