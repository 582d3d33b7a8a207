// SPDX-License-Identifier: MIT
// A constexpr function is watched when it runs, and left alone when the
// compiler evaluates it: for a static_assert, an array's size, a constexpr
// variable. Its markers (steps, conditions, a switch, an assignment) must
// stay constant expressions. A consteval function never runs: it has none.
#include <iostream>

constexpr int digits(int n)
{
	int count = 1;
	while (n >= 10) {
		n /= 10;
		count++;
	}
	switch (count) {
	case 1:
		return 1;
	default:
		break;
	}
	return n = count;
}

struct Pair {
	constexpr Pair(int a, int b) : low(a < b ? a : b), high(a < b ? b : a) {}
	int low, high;
};

consteval int hundred()
{
	return 100;
}

int lower(int a, int b)
{
	Pair p(a, b);
	return p.low;
}

static_assert(digits(12345) == 5);
constexpr Pair known(3, 1);

int main()
{
	constexpr int size = digits(999);
	char slots[size] = {'a', 'b', 'c'};
	int n = 0;
	std::cin >> n;
	int d = digits(n) + digits(hundred());
	int low = lower(n, known.low);
	std::cout << slots[0] << d << low << '\n';
	return 0;
}
