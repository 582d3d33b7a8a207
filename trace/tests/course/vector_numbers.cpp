// SPDX-License-Identifier: MIT
// std::vector and while (std::cin >> x): numbers read to the end of the
// input, then their smallest, largest and the list reversed.
#include <iostream>
#include <vector>

int main()
{
	std::vector<int> numbers;
	int x = 0;
	while (std::cin >> x)
		numbers.push_back(x);
	if (numbers.empty()) {
		std::cout << "No numbers.\n";
		return 0;
	}
	int smallest = numbers[0];
	int largest = numbers[0];
	for (std::size_t i = 1; i < numbers.size(); i++) {
		if (numbers[i] < smallest)
			smallest = numbers[i];
		if (numbers[i] > largest)
			largest = numbers[i];
	}
	std::cout << numbers.size() << " numbers from " << smallest << " to " << largest << "\nReversed:";
	for (std::size_t i = numbers.size(); i > 0; i--)
		std::cout << ' ' << numbers[i - 1];
	std::cout << '\n';
	return 0;
}
