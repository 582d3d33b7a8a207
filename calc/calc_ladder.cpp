// SPDX-License-Identifier: MIT
// calc_ladder: a menu calculator over 32-bit integers. Each pass asks for two
// numbers and a menu entry and writes the answer, until entry 6 is chosen.
// The entry is dispatched by a chain of equality tests.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>

int main()
{
	const char *const name = "calc_ladder";
	int num1 = 0, num2 = 0, choice = 0;
	int *const answer[] = {&num1, &num2, &choice};
	const char *const prompt[] = {
		"\nEnter num1 : ",
		"Enter num2 : ",
		"Calculator Menu : \n  1. +\n  2. -\n  3. *\n  4. /\n  5. %\n  6. exit\nChoose menu : ",
	};

	while (choice != 6) {
		int got = 0; // how many of the three answers were read
		for (; got < 3; got++) {
			// Flush so that the prompt shows before we wait, on a pipe too.
			// std::cout is synchronised with C's stdio, so a failed write leaves
			// its reason in errno.
			if (!(std::cout << prompt[got] << std::flush)) {
				std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
				return 1;
			}
			const bool ended = (std::cin >> std::ws).eof();
			const bool number = !ended && std::cin >> *answer[got];
			if (!ended && !number) {
				// Not a number, or out of range: drop the rest of the line so
				// the next pass starts on fresh input instead of the same junk.
				std::cin.clear();
				std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
			}
			// The stream stops alike at the end of input and at a failed
			// read; only the C stream behind std::cin tells them apart.
			if (std::ferror(stdin)) {
				std::cerr << name << ": read error: " << std::strerror(errno) << '\n';
				return 1;
			}
			if (ended) {
				std::cerr << name << ": input ended before exit was chosen\n";
				return 1;
			}
			if (!number) {
				choice = 0; // no entry of the menu, so rejected below
				break;
			}
		}

		// Sum, difference and product wrap modulo 2^32, so they are computed
		// unsigned. The quotient of INT_MIN by -1 wraps the same way.
		const unsigned a = static_cast<unsigned>(num1), b = static_cast<unsigned>(num2);
		const int quot = num2 == 0 ? 0 : num2 == -1 ? static_cast<int>(0u - a) : num1 / num2;
		const int rem = num2 == 0 || num2 == -1 ? 0 : num1 % num2;

		if (got < 2)
			std::cout << "Invalid Number";
		else if (num2 == 0 && (choice == 4 || choice == 5))
			std::cout << "Cannot divide by zero";
		else if (choice == 1)
			std::cout << "Ans Num1 + Num2 = " << static_cast<int>(a + b);
		else if (choice == 2)
			std::cout << "Ans Num1 - Num2 = " << static_cast<int>(a - b);
		else if (choice == 3)
			std::cout << "Ans Num1 * Num2 = " << static_cast<int>(a * b);
		else if (choice == 4)
			std::cout << "Ans Num1 / Num2 = " << quot;
		else if (choice == 5)
			std::cout << "Ans Num1 % Num2 = " << rem;
		else if (choice == 6)
			std::cout << "-- Good Bye --";
		else
			std::cout << "Invalid Menu";
	}

	if (!(std::cout << std::flush)) {
		std::cerr << name << ": write error: " << std::strerror(errno) << '\n';
		return 1;
	}
	return 0;
}
