// SPDX-License-Identifier: MIT
// An exception thrown, which would leave statements half done, is refused.
#include <stdexcept>

int checked(int n)
{
	if (n < 0)
		throw std::invalid_argument("negative");
	return n;
}

int main()
{
	return checked(0);
}
