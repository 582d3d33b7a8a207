// SPDX-License-Identifier: MIT
// Member functions and an output operator: a tally of the numbers read,
// kept in a struct whose member functions add to it and give its mean,
// written by an operator<< of its own.
#include <iostream>

struct Tally {
	int count = 0;
	long long total = 0;

	void add(int number)
	{
		count++;
		total += number;
	}

	double mean() const
	{
		if (count == 0)
			return 0;
		return static_cast<double>(total) / count;
	}
};

std::ostream &operator<<(std::ostream &out, const Tally &kept)
{
	out << kept.count << " numbers, mean ";
	return out << kept.mean();
}

Tally tally;

int main()
{
	int number = 0;
	std::cout << "Numbers, then the end of input: ";
	while (std::cin >> number)
		tally.add(number);
	std::cout << tally << '\n';
	return 0;
}
