// SPDX-License-Identifier: MIT
// Assignments to bit-fields, to which no reference binds: of main's
// variables, directly, in parentheses and in a struct within a struct,
// and in a function that main calls.
#include <iostream>

struct Flags {
	unsigned ready : 1;
	unsigned level : 4;
};

struct Device {
	Flags flags;
	int id;
};

void reset(Flags &flags)
{
	flags.level = 0;
}

int main()
{
	Flags flags{};
	Device device{};
	unsigned given = 0;
	std::cin >> given;
	flags.level = given;
	(flags.ready) = 1;
	device.flags.level = flags.level + 1u;
	device.id = 7;
	reset(flags);
	std::cout << flags.ready << ' ' << flags.level << ' ' << device.flags.level << '\n';
	return 0;
}
