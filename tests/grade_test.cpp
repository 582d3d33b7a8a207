// SPDX-License-Identifier: MIT
// grade_report, run as a process.
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

// The four prompts run together with no line breaks, because the input is piped and no typed Enter
// shows in the output. A run that reads all four fields writes exactly this before its record or
// its error; one that stops earlier writes only the first part of it.
const std::string prompts = "Enter Firstname : Enter Lastname : Enter Student ID : Enter point : ";

// Gives the program `input` as its whole standard input, so a test of input that ends early just
// passes a shorter string.
proc::Outcome run(const std::string &input, const proc::Options &options = {})
{
	return proc::run(program("grade_report").path, input, options);
}

TEST(GradeReport, WritesTheRecordAfterThePrompts)
{
	const auto o = run("Alpha\nOmega\nS1234567\n85\n");
	EXPECT_EQ(o.out, prompts + "Alpha Omega\nS1234567-85-B");
	EXPECT_EQ(o.err, "");
	EXPECT_EQ(o.exit_code, 0);
}

// The points stand on both sides of each grade's lower bound (89 is B, 90 is A) and at both ends
// of the 32-bit range. Points above 100 or below 0 are graded, not refused.
TEST(GradeReport, GradesEveryPoint)
{
	const struct {
		// `written` differs from `point` where the number is read and written anew: "+90" becomes
		// 90, "085" becomes 85, "-0" becomes 0, and "85.9" stops at the dot, giving 85.
		const char *point, *written;
		char grade;
	} cases[] = {
		{"90", "90", 'A'},
		{"89", "89", 'B'},
		{"80", "80", 'B'},
		{"79", "79", 'C'},
		{"70", "70", 'C'},
		{"69", "69", 'D'},
		{"60", "60", 'D'},
		{"59", "59", 'F'},
		{"100", "100", 'A'},
		{"150", "150", 'A'},
		{"0", "0", 'F'},
		{"-5", "-5", 'F'},
		{"2147483647", "2147483647", 'A'},
		{"-2147483648", "-2147483648", 'F'},
		{"+90", "90", 'A'},
		{"085", "85", 'B'},
		{"85.9", "85", 'B'},
		{"-0", "0", 'F'},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.point);
		const auto o = run(std::string("Ann Lee S1 ") + c.point + "\n");
		// The hyphens are separators, so a negative point shows two in a row: -5 gives "S1--5-F".
		EXPECT_EQ(o.out, prompts + "Ann Lee\nS1-" + c.written + "-" + c.grade);
		EXPECT_EQ(o.exit_code, 0);
	}
}

// Any run of white space parts the fields, so line ends carry no meaning: "Alpha Beta" on the
// first line fills both names. The ID is kept as text while the point is a number, so "042 042" is
// recorded as "042-42". Limits count bytes, not letters: 19 for a name, 8 for the ID.
TEST(GradeReport, TakesWordsAsTyped)
{
	const struct {
		const char *what, *input, *record;
	} cases[] = {
		{"all on one line", "Alpha Omega S1234567 85", "Alpha Omega\nS1234567-85-B"},
		{"two-word first name", "Alpha Beta\nS1\n70\n", "Alpha Beta\nS1-70-C"},
		{"empty lines and tabs skipped", "\n\n\tAlpha\n\n Omega\r\nS1\r\n\n85\r\n", "Alpha Omega\nS1-85-B"},
		{"ID with a leading zero", "a b 042 042\n", "a b\n042-42-F"},
		{"ID of punctuation", "a b #-./!? 60\n", "a b\n#-./!?-60-D"},
		{"negative point", "a b S1234567 -5\n", "a b\nS1234567--5-F"},
		{"names kept as typed", "mcDONALD o'neil-smith x 75\n", "mcDONALD o'neil-smith\nx-75-C"},
		{"fields at their limits", "abcdefghijklmnopqrs ABCDEFGHIJKLMNOPQRS 12345678 99\n",
		 "abcdefghijklmnopqrs ABCDEFGHIJKLMNOPQRS\n12345678-99-A"},
		{"name of 18 bytes in 9 letters", "\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb b c 1\n",
		 "\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb b\nc-1-F"},
		{"rest of input unread", "a b c 61 and more words\n", "a b\nc-61-D"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		const auto o = run(c.input);
		EXPECT_EQ(o.out, prompts + c.record);
		EXPECT_EQ(o.err, "");
		EXPECT_EQ(o.exit_code, 0);
	}
}

// Each field is checked as it is read, so `out` ends with the prompt of the field at fault: input
// "a" still brings up the last name's prompt before the input runs out.
TEST(GradeReport, RefusesWhatItCannotRecord)
{
	const struct {
		const char *what;
		// Strings rather than pointers, since one input is built at run time and some outputs are
		// `prompts` itself.
		std::string input, out;
		const char *err;
	} cases[] = {
		{"first name of 20", "abcdefghijklmnopqrst b c 1\n",
		 "Enter Firstname : ", "grade_report: first name is longer than 19 bytes\n"},
		{"last name of 20", "a ABCDEFGHIJKLMNOPQRST c 1\n",
		 "Enter Firstname : Enter Lastname : ", "grade_report: last name is longer than 19 bytes\n"},
		{"ID of 9", "a b 123456789 1\n", "Enter Firstname : Enter Lastname : Enter Student ID : ",
		 "grade_report: student ID is longer than 8 bytes\n"},
		// Ten letters of two bytes each in UTF-8: twenty bytes.
		{"first name of 20 bytes in 10 letters",
		 "\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb b c 1\n",
		 "Enter Firstname : ", "grade_report: first name is longer than 19 bytes\n"},
		{"very long word", std::string(100000, 'x') + " b c 1\n",
		 "Enter Firstname : ", "grade_report: first name is longer than 19 bytes\n"},
		{"word for point", "a b c ninety\n", prompts,
		 "grade_report: point is not a whole number from -2147483648 to 2147483647\n"},
		{"lone sign", "a b c -\n", prompts,
		 "grade_report: point is not a whole number from -2147483648 to 2147483647\n"},
		{"point beyond the range", "a b c 2147483648\n", prompts,
		 "grade_report: point is not a whole number from -2147483648 to 2147483647\n"},
		{"point below the range", "a b c -2147483649\n", prompts,
		 "grade_report: point is not a whole number from -2147483648 to 2147483647\n"},
		{"no input", "", "Enter Firstname : ", "grade_report: input ended before the record was complete\n"},
		{"only white space", " \n\t\n",
		 "Enter Firstname : ", "grade_report: input ended before the record was complete\n"},
		{"ends after a name", "a",
		 "Enter Firstname : Enter Lastname : ", "grade_report: input ended before the record was complete\n"},
		{"ends before the point", "a b c\n", prompts,
		 "grade_report: input ended before the record was complete\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		const auto o = run(c.input);
		// Comparing the whole output also shows that no part of a record is written before the
		// error.
		EXPECT_EQ(o.out, c.out);
		EXPECT_EQ(o.err, c.err);
		EXPECT_EQ(o.exit_code, 1);
		EXPECT_FALSE(o.timed_out);
	}
}

// The first four arguments would themselves make a full record, ending in "Z9-1-F", so using them
// in place of the input would change the output.
TEST(GradeReport, IgnoresArguments)
{
	proc::Options options;
	options.args = {"Zed", "Zulu", "Z9", "1", "*"};
	const auto o = run("Alpha Omega S1234567 85\n", options);
	EXPECT_EQ(o.out, prompts + "Alpha Omega\nS1234567-85-B");
	EXPECT_EQ(o.exit_code, 0);
}

} // namespace
