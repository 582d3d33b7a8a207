// SPDX-License-Identifier: MIT
// An array and a bubble sort: up to eight numbers, sorted in place.
#include <iostream>

int main()
{
	const int capacity = 8;
	int numbers[capacity] = {};
	int count = 0;
	std::cout << "Up to 8 numbers: ";
	while (count < capacity && std::cin >> numbers[count])
		count++;
	for (int pass = 0; pass < count - 1; pass++) {
		bool swapped = false;
		for (int i = 0; i < count - 1 - pass; i++) {
			if (numbers[i] > numbers[i + 1]) {
				int kept = numbers[i];
				numbers[i] = numbers[i + 1];
				numbers[i + 1] = kept;
				swapped = true;
			}
		}
		if (!swapped)
			break;
	}
	std::cout << "Sorted:";
	for (int i = 0; i < count; i++)
		std::cout << ' ' << numbers[i];
	std::cout << '\n';
	return 0;
}
