// SPDX-License-Identifier: MIT
// The programs as the build declares them, each with what the tests and the
// benchmark need to know of it; the rows come from the build (build.hpp).
#pragma once

#include "build.hpp"

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

struct Program {
	const char *name;
	const char *path;	  // the built executable
	const char *source;	  // its source file
	const char *manual;	  // its manual page, as built (one may serve several programs)
	const char *description;  // what it does, in a few words
	const char *input;	  // a typical run's whole input, after which it ends normally
	const char *first_prompt; // what it writes before its first read; "" if it reads nothing
	const char *pair;	  // the other program built from its folder, or ""

	bool reads_input() const { return *first_prompt != '\0'; }
};
inline void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }

inline constexpr Program all_programs[] = {BUILD_PROGRAMS};

// The program of that name; a name that is not one stops the compilation
// where it is used in a constant expression, and throws elsewhere.
constexpr const Program &program(std::string_view name)
{
	for (const auto &p : all_programs)
		if (name == p.name)
			return p;
	throw std::invalid_argument("no such program");
}

// The program that `command` runs, by the last part of its path, less
// Windows' ".exe"; nullptr if it is none of them.
inline const Program *program_run_by(std::string_view command)
{
	command = command.substr(command.find_last_of("/\\") + 1);
	if (command.ends_with(".exe"))
		command.remove_suffix(4);
	for (const auto &p : all_programs)
		if (command == p.name)
			return &p;
	return nullptr;
}

// The manual pages, each once though it serve several programs.
inline std::set<std::string> manual_pages()
{
	std::set<std::string> pages;
	for (const auto &p : all_programs)
		pages.insert(p.manual);
	return pages;
}
