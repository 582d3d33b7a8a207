// SPDX-License-Identifier: MIT
// A static local variable: it keeps its value from one call to the next,
// to number the tickets given out.
#include <iostream>

int next_ticket()
{
	static int last = 0;
	if (last < 1000)
		last++;
	return last;
}

int main()
{
	int people = 0;
	std::cout << "How many people (0-20)? ";
	if (!(std::cin >> people) || people < 0 || people > 20) {
		std::cout << "Not a count.\n";
		return 1;
	}
	for (int i = 0; i < people; i++)
		std::cout << "ticket " << next_ticket() << '\n';
	std::cout << "The next ticket will be " << next_ticket() << ".\n";
	return 0;
}
