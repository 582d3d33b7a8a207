// SPDX-License-Identifier: MIT
// Function-like macros, each use traced as the line that uses it: one that
// gives a value, one that sets a variable, one that reads into one, one
// that calls a function of the source, one that names its argument as
// text, and one that is a whole statement.
#include <iostream>

#define SQUARE(x) ((x) * (x))
#define RESET(v) v = 0
#define READ(v) std::cin >> v
#define TWICE(x) twice(x)
#define SHOW(e) std::cout << #e << " = " << (e) << '\n'
#define SWAP(a, b) \
	{ \
		int kept = a; \
		a = b; \
		b = kept; \
	}
#define POSITIVE(x) ((x) > 0)

int twice(int n)
{
	return 2 * n;
}

int main()
{
	int m;
	m = SQUARE(3);
	int k = 5, r;
	RESET(k);
	READ(r);
	int t = TWICE(SQUARE(r));
	SHOW(m = m + 1);
	if (m > k)
		SWAP(m, k);
	while (POSITIVE(r))
		r--;
	std::cout << m << ' ' << k << ' ' << r << ' ' << t << '\n';
	return 0;
}
