// SPDX-License-Identifier: MIT
// The programs' dialogue cases, as plain data that every form runs
// (tests/forms/). Each program folder has a table of its own here; a table
// serves every program that must write the same bytes for the same input,
// as the two calculators do.
//
// How to write a case:
// - Its name says what it shows, in a few words: letters, digits and
//   blanks. It is unique in its table, and the tests' names carry it.
// - `input` is all that the program reads. A person types it at a
//   terminal line by line: a line end in it is Enter, and a last line
//   without one is handed over with Ctrl-D. A carriage return cannot be
//   typed there, so the forms that type leave it out.
// - `out` and `err` are exactly what the program writes. A message on
//   standard error is given without the program's name, which the program
//   puts before it ("name: message\n").
// - One case shows one thing. A case that only repeats another with other
//   numbers belongs in neither.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Case {
	std::string name;
	std::string input, out;
	std::string err = ""; // nothing, unless a case says otherwise
	int exit_code = 0;
	bool input_held_open = false; // the input never ends: the program must end without it
};

// A table of cases, and the programs that must each give what every case
// says.
struct Table {
	std::vector<std::string_view> programs;
	std::vector<Case> cases;
};

namespace cases {

// Each program folder's table.
Table calc();
Table grade();
Table proverb();
Table payment();

// Every table, each once.
const std::vector<Table> &tables();

// The case so named of `program`'s table; throws, naming it, if there is
// none.
const Case &named(std::string_view program, std::string_view name);

} // namespace cases
