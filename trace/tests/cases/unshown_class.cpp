// SPDX-License-Identifier: MIT
// A variable of a class whose fields are private is refused where it is
// declared: the record shows the fields of a struct that C++ lets anyone
// set, an aggregate, alone.
class Account {
public:
	explicit Account(int cents) : cents(cents) {}
	int balance() const { return cents; }

private:
	int cents;
};

int main()
{
	int start = 5;
	Account account(start);
	return account.balance() - 5;
}
