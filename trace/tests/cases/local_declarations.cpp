// SPDX-License-Identifier: MIT
// Declarations in a function that run no code, and so are no steps: using
// namespace std, a using-declaration, a typedef, a type alias, a namespace
// alias, a local enum and struct, static_assert, a function declared; and
// structured bindings, whose names are variables.
#include <iostream>
#include <string>
#include <utility>

int sum_of(int first, int second)
{
	enum Kind { small, large };
	struct Pair {
		int a, b;
	};
	Pair p{first, second};
	Kind kind = p.a + p.b > 10 ? large : small;
	return kind == large ? 10 : p.a + p.b;
}

int main()
{
	using namespace std;
	using std::pair;
	typedef int number;
	using text = string;
	namespace io = std;
	static_assert(sizeof(number) >= 2);
	int twice(int);
	number n = twice(3);
	text word = "ok";
	auto [count, label] = pair<int, text>(n, word);
	io::cout << sum_of(count, 2) << ' ' << label << '\n';
	for (const auto &[left, right] : {pair<int, int>{1, 2}, pair<int, int>{3, 4}})
		cout << left + right << '\n';
	return 0;
}

int twice(int n)
{
	return 2 * n;
}
