// SPDX-License-Identifier: MIT
// The Windows programs, run under wine, must write what this build's
// programs write, byte for byte, but with "\r\n" for every line end on
// standard output and standard error; what is fed in may end its lines
// either way.
#include "needs.hpp"
#include "windows.hpp"

#include <cctype>
#include <gtest/gtest.h>

namespace {

using windows::crlf;
using windows::Wine;

const auto *const wine = testing::AddGlobalTestEnvironment(new Wine);

struct Case {
	const Program *program;
	const char *name;
	std::string input; // with "\n" line ends; fed to Windows both ways
};
void PrintTo(const Case &c, std::ostream *os) { *os << c.program->name << ' ' << c.name; }

std::vector<Case> cases()
{
	std::vector<Case> all;
	// The two calculators are one program: each case runs on both.
	const struct {
		const char *name, *input;
	} calculator[] = {
		{"zero divisor", "7\n0\n4\n7\n0\n5\n1\n1\n6\n"},
		{"bad numbers", "x\n99999999999\n1\n1\n9\n1\n1\nz\n1\n1\n6\n"},
		{"wrapping arithmetic", "2147483647 1 1 -2147483648 -1 4 -7 2 5 1 1 6\n"},
		{"end of input at the menu", "7\n2\n"},
		{"end of input after a sum", "7\n2\n4\n"},
		{"answers typed ahead", "7 2 4 1 1 6\n"},
	};
	for (const char *name : {"calc_ladder", "calc_switch"})
		for (const auto &c : calculator)
			all.push_back({&program(name), c.name, c.input});
	const struct {
		const char *program, *name, *input;
	} others[] = {
		{"grade_report", "answers typed ahead", "Alpha Omega S1234567 59\n"},
		{"grade_report", "names at their limits", "abcdefghijklmnopqrs ABCDEFGHIJKLMNOPQRS 12345678 90\n"},
		{"grade_report", "name too long", "abcdefghijklmnopqrst b c 1\n"},
		{"grade_report", "bad number", "a b c x\n"},
		{"grade_report", "number out of range", "a b c 2147483648\n"},
		{"grade_report", "end of input", "Alpha\nOmega\n"},
		{"proverb_reply", "a proverb", "1\n"},
		{"proverb_reply", "no reply", "2\n"},
		{"proverb_reply", "the reproach", "5\n"},
		{"proverb_reply", "bad number", "x\n"},
		{"proverb_reply", "end of input", ""},
	};
	for (const auto &c : others)
		all.push_back({&program(c.program), c.name, c.input});
	// And every program on its typical input.
	for (const auto &p : all_programs)
		all.push_back({&p, "typical input", p.input});
	return all;
}

class UnderWine : public testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(UnderWine, WritesWhatLinuxWritesWithWindowsLineEnds)
{
	NEEDS(Wine::missing);
	const auto &[c, fed_crlf] = GetParam();
	const auto native = proc::run(c.program->path, c.input);
	ASSERT_FALSE(native.timed_out);
	const auto windows = Wine::run({windows::Download::get().exe(*c.program)}, fed_crlf ? crlf(c.input) : c.input);
	ASSERT_FALSE(windows.timed_out);
	EXPECT_EQ(windows.out, crlf(native.out));
	EXPECT_EQ(windows.err, crlf(native.err));
	EXPECT_EQ(windows.exit_code, native.exit_code);
}

INSTANTIATE_TEST_SUITE_P(All, UnderWine, testing::Combine(testing::ValuesIn(cases()), testing::Bool()),
			 [](const auto &i) {
				 std::string name = std::string(std::get<0>(i.param).program->name) + "_" +
						    std::get<0>(i.param).name +
						    (std::get<1>(i.param) ? "_crlf" : "_lf");
				 for (char &ch : name)
					 if (!std::isalnum(static_cast<unsigned char>(ch)))
						 ch = '_';
				 return name;
			 });

} // namespace
