// SPDX-License-Identifier: MIT
// new and delete: an array and an object on the free store, read and
// written through their pointers, and given back; NULL, as C writes it.
#include <cstddef>
#include <iostream>

int main()
{
	int size = 3;
	int *marks = new int[static_cast<std::size_t>(size)]{};
	for (int i = 0; i < size; i++)
		marks[i] = 10 * i;
	int *best = new int(marks[0]);
	*best = marks[size - 1];
	std::cout << *best << ' ' << marks[1] << '\n';
	delete best;
	delete[] marks;
	marks = NULL;
	return marks == nullptr ? 0 : 1;
}
