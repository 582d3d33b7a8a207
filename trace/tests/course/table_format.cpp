// SPDX-License-Identifier: MIT
// std::setw, std::setprecision and std::setfill: a price table in aligned
// columns, the prices with two decimals.
#include <iomanip>
#include <iostream>
#include <string>

// Reads item, quantity and price until input ends or fails to parse, printing a row for each entry
// in range and adding quantity times price to the total.
int main()
{
	std::string item;
	double price = 0;
	int quantity = 0;
	double total = 0;
	std::cout << std::fixed << std::setprecision(2);
	std::cout << std::setw(10) << std::left << "item" << std::setw(6) << std::right << "qty" << std::setw(12)
		  << "price" << '\n';
	// Padding an empty string draws 28 dashes, the column widths 10 + 6 + 12; the fill persists,
	// so it is set back to a space.
	std::cout << std::setfill('-') << std::setw(28) << "" << std::setfill(' ') << '\n';
	while (std::cin >> item >> quantity >> price) {
		if (quantity < 0 || quantity > 1000 || !(price >= 0 && price <= 1000000)) {
			std::cout << "skipped " << item << '\n';
			continue;
		}
		std::cout << std::setw(10) << std::left << item << std::setw(6) << std::right << quantity
			  << std::setw(12) << price * quantity << '\n';
		total += price * quantity;
	}
	// Width 16 spans the first two columns, so the sum lines up under the third.
	std::cout << std::setfill('.') << std::setw(16) << std::left << "total" << std::setfill(' ') << std::setw(12)
		  << std::right << total << '\n';
	// Scientific replaces fixed, so 1250 prints as 1.250e+03.
	std::cout << std::setprecision(3) << std::scientific << total << '\n';
	return 0;
}
