// SPDX-License-Identifier: MIT
// A loop to a sentinel: numbers are added until a 0, each read checked and
// the sum kept from overflowing.
#include <iostream>
#include <limits>

int main()
{
	long long sum = 0;
	long long count = 0;
	int n = 0;
	std::cout << "Numbers, 0 to stop: ";
	while (std::cin >> n && n != 0) {
		if ((n > 0 && sum > std::numeric_limits<long long>::max() - n) ||
		    (n < 0 && sum < std::numeric_limits<long long>::min() - n)) {
			std::cout << "The sum is too large.\n";
			return 1;
		}
		sum += n;
		count++;
	}
	if (!std::cin && !std::cin.eof())
		std::cout << "That was not a number.\n";
	if (count == 0) {
		std::cout << "No numbers.\n";
		return 0;
	}
	std::cout << count << " numbers, sum " << sum << ", mean " << sum / count << '\n';
	return 0;
}
