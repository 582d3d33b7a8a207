// SPDX-License-Identifier: MIT
// Operators that the source defines are watched: an output operator, a
// member operator, one outside the class and a friend defined in it,
// comparisons, a call operator, and a conversion that clang calls where no
// call is written.
#include <iostream>

struct Money {
	long cents = 0;

	Money operator+(Money other) const { return Money{cents + other.cents}; }
	bool operator()(long limit) const { return cents <= limit; }
	explicit operator bool() const { return cents != 0; }
	friend bool operator==(Money a, Money b) { return a.cents == b.cents; }
};

bool operator<(Money a, Money b)
{
	return a.cents < b.cents;
}

std::ostream &operator<<(std::ostream &out, Money m)
{
	return out << m.cents / 100 << '.' << m.cents % 100 / 10 << m.cents % 10;
}

bool shop(long price, long budget)
{
	Money item{price}, tax{price / 10}, wallet{budget};
	std::cout << item + tax << '\n';
	if (item)
		return item + tax < wallet && wallet(budget) && !(item == wallet);
	return false;
}

int main()
{
	bool cheaper = shop(150, 200);
	bool dearer = shop(190, 200);
	std::cout << cheaper << dearer << '\n';
	return 0;
}
