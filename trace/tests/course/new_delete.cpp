// SPDX-License-Identifier: MIT
// new and delete: an array whose size is read, made on the heap, filled,
// averaged and given back.
#include <cstddef>
#include <iostream>

int main()
{
	int size = 0;
	std::cout << "How many marks (1-50)? ";
	if (!(std::cin >> size) || size < 1 || size > 50) {
		std::cout << "Not a count.\n";
		return 1;
	}
	int *marks = new int[static_cast<std::size_t>(size)];
	int read = 0;
	while (read < size && std::cin >> marks[read] && marks[read] >= 0 && marks[read] <= 100)
		read++;
	if (read < size) {
		std::cout << "Only " << read << " marks from 0 to 100.\n";
		delete[] marks;
		return 1;
	}
	int total = 0;
	for (int i = 0; i < size; i++)
		total += marks[i];
	int *best = new int(marks[0]);
	for (int i = 1; i < size; i++) {
		if (marks[i] > *best)
			*best = marks[i];
	}
	std::cout << "Average " << total / size << ", best " << *best << '\n';
	delete best;
	delete[] marks;
	return 0;
}
