// SPDX-License-Identifier: MIT
// Temporaries live as long as in the program: a reference bound to a
// returned value, a range-for over one, one in a condition and one that a
// condition variable keeps. Noisy says when each of its objects is made,
// copied, moved and ended, so the watched copy may add none.
#include <iostream>
#include <string>

struct Noisy {
	int id;
	explicit Noisy(int n) : id(n) { std::cout << "made " << id << '\n'; }
	Noisy(const Noisy &other) : id(other.id) { std::cout << "copied " << id << '\n'; }
	Noisy(Noisy &&other) noexcept : id(other.id) { std::cout << "moved " << id << '\n'; }
	Noisy &operator=(const Noisy &) = delete;
	~Noisy() { std::cout << "ended " << id << '\n'; }
};

Noisy made(int id)
{
	return Noisy(id);
}

Noisy remade(int id)
{
	return made(id + 10);
}

bool odd(const Noisy &n)
{
	return n.id % 2 != 0;
}

void objects()
{
	const Noisy &kept = made(1);
	std::cout << "kept " << kept.id << '\n';
	Noisy direct = remade(2);
	if (odd(made(3)))
		std::cout << "odd\n";
	std::cout << "direct " << direct.id << '\n';
}

std::string shouted(const std::string &text)
{
	return text + "!";
}

int left = 3;

int countdown()
{
	return left--;
}

int main()
{
	objects();
	const std::string &loud = shouted("hey");
	std::cout << loud << '\n';
	int marks = 0;
	for (char c : shouted("ho"))
		if (c == '!')
			marks++;
	if (shouted(loud).size() > 4)
		std::cout << loud << ' ' << marks << '\n';
	while (const int &n = countdown())
		std::cout << n << '\n';
	return 0;
}
