// SPDX-License-Identifier: MIT
// A two-dimensional array: a 3 by 3 grid of small numbers read row by row,
// with the sum of each row and each column.
#include <iostream>

int main()
{
	const int size = 3;
	int grid[size][size] = {};
	std::cout << "Nine numbers from -1000 to 1000: ";
	for (int row = 0; row < size; row++) {
		for (int column = 0; column < size; column++) {
			int n = 0;
			if (!(std::cin >> n) || n < -1000 || n > 1000) {
				std::cout << "Row " << row + 1 << ", column " << column + 1
					  << ": not a small number.\n";
				return 1;
			}
			grid[row][column] = n;
		}
	}
	for (int row = 0; row < size; row++) {
		int sum = 0;
		for (int column = 0; column < size; column++)
			sum += grid[row][column];
		std::cout << "row " << row + 1 << ": " << sum << '\n';
	}
	for (int column = 0; column < size; column++) {
		int sum = 0;
		for (int row = 0; row < size; row++)
			sum += grid[row][column];
		std::cout << "column " << column + 1 << ": " << sum << '\n';
	}
	return 0;
}
