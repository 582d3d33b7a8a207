// SPDX-License-Identifier: MIT
// pay_advice: compares two fixed amounts and advises paying by cash when the
// first is the larger, by credit card otherwise. It reads nothing.
#include <cerrno>
#include <cstring>
#include <iostream>

int main()
{
	const char *const name = "pay_advice";
	const int amount_a = 300, amount_b = 400;

	if (amount_a > amount_b)
		std::cout << "Use Cash";
	else
		std::cout << "Use Credit Card";

	// std::cout is synchronised with C's stdio, so a failed write leaves
	// its reason in errno.
	if (!(std::cout << std::flush)) {
		std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
		return 1;
	}
	return 0;
}
