// SPDX-License-Identifier: MIT
// Global variables: a counter and a running total that functions change,
// and a global constant they read.
#include <iostream>

const int limit = 100;
int deposits = 0;
int balance = 0;

bool deposit(int amount)
{
	if (amount <= 0 || amount > limit - balance)
		return false;
	balance += amount;
	deposits++;
	return true;
}

int main()
{
	int amount = 0;
	std::cout << "Amounts to deposit (the balance holds " << limit << "): ";
	while (std::cin >> amount) {
		if (!deposit(amount))
			std::cout << "Refused: " << amount << '\n';
	}
	std::cout << deposits << " deposits, balance " << balance << '\n';
	return 0;
}
