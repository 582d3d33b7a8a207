// SPDX-License-Identifier: MIT
// A function that reads: it asks until it gets a number in range, skips
// what is not a number, and tells when the input has ended.
#include <iostream>
#include <limits>

bool read_number(const char *prompt, int low, int high, int &number)
{
	while (true) {
		std::cout << prompt;
		if (std::cin >> number && number >= low && number <= high)
			return true;
		if (std::cin.eof())
			return false;
		std::cout << "Between " << low << " and " << high << ", please.\n";
		std::cin.clear();
		std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
	}
}

int main()
{
	int hours = 0, rate = 0;
	if (!read_number("Hours (0-80): ", 0, 80, hours) || !read_number("Rate (1-500): ", 1, 500, rate)) {
		std::cout << "\nNo more input.\n";
		return 1;
	}
	std::cout << "Pay: " << hours * rate << '\n';
	return 0;
}
