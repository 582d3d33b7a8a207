// SPDX-License-Identifier: MIT
// proverb_reply: asks for a number from 1 to 9 and answers it with a proverb,
// a reproach, or nothing at all.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

int main()
{
	const char *const name = "proverb_reply";
	int number = 0;

	// Flush so that the prompt shows before we wait, on a pipe too.
	// std::cout is synchronised with C's stdio, so a failed write leaves
	// its reason in errno.
	if (!(std::cout << "Enter a number from 1 to 9 : " << std::flush)) {
		std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
		return 1;
	}
	const bool ended = (std::cin >> std::ws).eof();
	const bool is_number = !ended && std::cin >> number;
	// The stream stops alike at the end of input and at a failed read; only
	// the C stream behind std::cin tells them apart.
	if (std::ferror(stdin)) {
		std::cerr << name << ": read error: " << std::strerror(errno) << '\n';
		return 1;
	}
	if (ended) {
		std::cerr << name << ": input ended before a number was given\n";
		return 1;
	}
	// A number too large for an int fails with the nearest limit stored, and
	// has no case of its own, so it gets the reproach like any other.
	if (!is_number && number != std::numeric_limits<int>::max() && number != std::numeric_limits<int>::min()) {
		std::cerr << name << ": the answer is not a number\n";
		return 1;
	}

	switch (number) {
	case 1:
		std::cout << "A stitch in time saves nines.\n";
		break;
	case 2:
	case 6:
		break;
	case 9:
		std::cout << "Handsome is as handsome does.\n";
		break;
	default:
		std::cout << "Very clever. Try again.\n";
		break;
	}

	if (!(std::cout << std::flush)) {
		std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
		return 1;
	}
	return 0;
}
