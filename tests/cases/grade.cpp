// SPDX-License-Identifier: MIT
// grade_report's dialogue cases.
#include "case.hpp"

namespace {

const std::string prompts = "Enter Firstname : Enter Lastname : Enter Student ID : Enter point : ";
const std::string not_a_point = "point is not a whole number from -2147483648 to 2147483647\n";
const std::string ended = "input ended before the record was complete\n";

// A record of Ann Lee, S1, with `point` typed and the point and grade that
// the record then shows.
Case graded(const std::string &point, const std::string &written, char grade)
{
	return {"point " + point, "Ann Lee S1 " + point + "\n", prompts + "Ann Lee\nS1-" + written + "-" + grade};
}

const std::vector<Case> table = {
	{"record after the prompts", "Alpha\nOmega\nS1234567\n85\n", prompts + "Alpha Omega\nS1234567-85-B"},
	// The grade ladder at its thresholds and beyond the usual scale, and
	// points as Token input reads them.
	graded("90", "90", 'A'),
	graded("89", "89", 'B'),
	graded("80", "80", 'B'),
	graded("79", "79", 'C'),
	graded("70", "70", 'C'),
	graded("69", "69", 'D'),
	graded("60", "60", 'D'),
	graded("59", "59", 'F'),
	graded("100", "100", 'A'),
	graded("150", "150", 'A'),
	graded("0", "0", 'F'),
	graded("-5", "-5", 'F'),
	graded("2147483647", "2147483647", 'A'),
	graded("-2147483648", "-2147483648", 'F'),
	graded("+90", "90", 'A'),
	graded("085", "85", 'B'),
	graded("85.9", "85", 'B'),
	graded("-0", "0", 'F'),
	// Words are taken as typed.
	{"all on one line", "Alpha Omega S1234567 85", prompts + "Alpha Omega\nS1234567-85-B"},
	{"two-word first name", "Alpha Beta\nS1\n70\n", prompts + "Alpha Beta\nS1-70-C"},
	{"empty lines and tabs skipped", "\n\n\tAlpha\n\n Omega\r\nS1\r\n\n85\r\n", prompts + "Alpha Omega\nS1-85-B"},
	{"ID with a leading zero", "a b 042 042\n", prompts + "a b\n042-42-F"},
	{"ID of punctuation", "a b #-./!? 60\n", prompts + "a b\n#-./!?-60-D"},
	{"negative point", "a b S1234567 -5\n", prompts + "a b\nS1234567--5-F"},
	{"names kept as typed", "mcDONALD o'neil-smith x 75\n", prompts + "mcDONALD o'neil-smith\nx-75-C"},
	{"fields at their limits", "abcdefghijklmnopqrs ABCDEFGHIJKLMNOPQRS 12345678 99\n",
	 prompts + "abcdefghijklmnopqrs ABCDEFGHIJKLMNOPQRS\n12345678-99-A"},
	{"name of 18 bytes in 9 letters", "\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb b c 1\n",
	 prompts + "\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb b\nc-1-F"},
	// A character two columns wide, and one built of a letter and a
	// combining mark: a terminal shows them by their width, not their bytes.
	{"names with a wide character and a combining mark", "\u6f22\u5b57 Jose\u0301 S1 90\n",
	 prompts + "\u6f22\u5b57 Jose\u0301\nS1-90-A"},
	{"rest of input unread", "a b c 61 and more words\n", prompts + "a b\nc-61-D"},
	// What cannot be recorded is refused.
	{"first name of 20", "abcdefghijklmnopqrst b c 1\n",
	 "Enter Firstname : ", "first name is longer than 19 bytes\n", 1},
	{"last name of 20", "a ABCDEFGHIJKLMNOPQRST c 1\n",
	 "Enter Firstname : Enter Lastname : ", "last name is longer than 19 bytes\n", 1},
	{"ID of 9", "a b 123456789 1\n",
	 "Enter Firstname : Enter Lastname : Enter Student ID : ", "student ID is longer than 8 bytes\n", 1},
	// Ten letters of two bytes each in UTF-8: twenty bytes.
	{"first name of 20 bytes in 10 letters", "\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb\u00eb b c 1\n",
	 "Enter Firstname : ", "first name is longer than 19 bytes\n", 1},
	{"very long word", std::string(100000, 'x') + " b c 1\n",
	 "Enter Firstname : ", "first name is longer than 19 bytes\n", 1},
	{"word for point", "a b c ninety\n", prompts, not_a_point, 1},
	{"lone sign", "a b c -\n", prompts, not_a_point, 1},
	{"point beyond the range", "a b c 2147483648\n", prompts, not_a_point, 1},
	{"point below the range", "a b c -2147483649\n", prompts, not_a_point, 1},
	{"no input", "", "Enter Firstname : ", ended, 1},
	{"only white space", " \n\t\n", "Enter Firstname : ", ended, 1},
	{"ends after a name", "a", "Enter Firstname : Enter Lastname : ", ended, 1},
	{"ends before the point", "a b c\n", prompts, ended, 1},
};

} // namespace

Table cases::grade() { return {{"grade_report"}, table}; }
