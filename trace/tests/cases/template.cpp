// SPDX-License-Identifier: MIT
// A function template is refused.
template <class T> T twice(T x)
{
	return 2 * x;
}

int main()
{
	return twice(1) - 2;
}
