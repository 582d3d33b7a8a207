// SPDX-License-Identifier: MIT
// The calculator's dialogue cases: every case runs against both
// calculators, which must write the same bytes for every input.
#include "case.hpp"

namespace {

const std::string menu = "Calculator Menu : \n  1. +\n  2. -\n  3. *\n  4. /\n  5. %\n  6. exit\n"
			 "Choose menu : ";

// The output of one pass that reads all three answers and writes `reply`.
std::string pass(const std::string &reply) { return "\nEnter num1 : Enter num2 : " + menu + reply; }

const std::string bye = pass("-- Good Bye --");
const std::string bad_num1 = "\nEnter num1 : Invalid Number";
const std::string bad_num2 = "\nEnter num1 : Enter num2 : Invalid Number";
const std::string ended = "input ended before exit was chosen\n";

// 2,000 passes of sums on one stream, then exit.
Case many_passes()
{
	Case c{"many passes on one stream", "", "", "", 0};
	for (int i = 0; i < 2000; i++) {
		c.input += std::to_string(i) + " " + std::to_string(i) + " 1\n";
		c.out += pass("Ans Num1 + Num2 = " + std::to_string(2 * i));
	}
	c.input += "0 0 6\n";
	c.out += bye;
	return c;
}

const std::vector<Case> table = {
	// The run of two passes, written out in full.
	{"worked run of two passes", "7\n2\n4\n1\n1\n6\n",
	 "\n"
	 "Enter num1 : Enter num2 : Calculator Menu : \n"
	 "  1. +\n"
	 "  2. -\n"
	 "  3. *\n"
	 "  4. /\n"
	 "  5. %\n"
	 "  6. exit\n"
	 "Choose menu : Ans Num1 / Num2 = 3\n"
	 "Enter num1 : Enter num2 : Calculator Menu : \n"
	 "  1. +\n"
	 "  2. -\n"
	 "  3. *\n"
	 "  4. /\n"
	 "  5. %\n"
	 "  6. exit\n"
	 "Choose menu : -- Good Bye --"},
	// Operands keep their order, and the four operations truncate toward zero.
	{"sum", "3 4 1\n0 0 6\n", pass("Ans Num1 + Num2 = 7") + bye},
	{"difference", "3 10 2\n0 0 6\n", pass("Ans Num1 - Num2 = -7") + bye},
	{"product", "6 -7 3\n0 0 6\n", pass("Ans Num1 * Num2 = -42") + bye},
	{"quotient", "7 2 4\n0 0 6\n", pass("Ans Num1 / Num2 = 3") + bye},
	{"quotient smaller than one", "2 7 4\n0 0 6\n", pass("Ans Num1 / Num2 = 0") + bye},
	{"remainder", "7 2 5\n0 0 6\n", pass("Ans Num1 % Num2 = 1") + bye},
	{"negative dividend", "-7 2 4\n-7 2 5\n0 0 6\n",
	 pass("Ans Num1 / Num2 = -3") + pass("Ans Num1 % Num2 = -1") + bye},
	{"negative divisor", "7 -2 4\n7 -2 5\n0 0 6\n",
	 pass("Ans Num1 / Num2 = -3") + pass("Ans Num1 % Num2 = 1") + bye},
	{"both negative", "-7 -2 4\n-7 -2 5\n0 0 6\n",
	 pass("Ans Num1 / Num2 = 3") + pass("Ans Num1 % Num2 = -1") + bye},
	// Results beyond the 32-bit range wrap around.
	{"sum wraps", "2147483647 1 1\n0 0 6\n", pass("Ans Num1 + Num2 = -2147483648") + bye},
	{"difference wraps", "-2147483648 1 2\n0 0 6\n", pass("Ans Num1 - Num2 = 2147483647") + bye},
	{"product wraps", "2147483647 2 3\n65536 65536 3\n-2147483648 -1 3\n0 0 6\n",
	 pass("Ans Num1 * Num2 = -2") + pass("Ans Num1 * Num2 = 0") + pass("Ans Num1 * Num2 = -2147483648") + bye},
	{"divisor minus one", "5 -1 4\n5 -1 5\n0 0 6\n",
	 pass("Ans Num1 / Num2 = -5") + pass("Ans Num1 % Num2 = 0") + bye},
	{"smallest by minus one", "-2147483648 -1 4\n-2147483648 -1 5\n0 0 6\n",
	 pass("Ans Num1 / Num2 = -2147483648") + pass("Ans Num1 % Num2 = 0") + bye},
	{"extremes", "-2147483648 2147483647 1\n-2147483648 2147483647 4\n0 0 6\n",
	 pass("Ans Num1 + Num2 = -1") + pass("Ans Num1 / Num2 = -1") + bye},
	// A zero divisor is refused for / and %, and harmless elsewhere.
	{"divide by zero", "7 0 4\n7 0 5\n0 0 6\n",
	 pass("Cannot divide by zero") + pass("Cannot divide by zero") + bye},
	{"zero divisor elsewhere", "7 0 1\n7 0 2\n7 0 3\n7 0 9\n7 0 6\n",
	 pass("Ans Num1 + Num2 = 7") + pass("Ans Num1 - Num2 = 7") + pass("Ans Num1 * Num2 = 0") +
		 pass("Invalid Menu") + bye},
	// Menu entries outside 1 to 6.
	{"invalid entries", "1 1 0\n1 1 -1\n1 1 7\n1 1 2147483647\n1 1 -2147483648\n1 1 6\n",
	 pass("Invalid Menu") + pass("Invalid Menu") + pass("Invalid Menu") + pass("Invalid Menu") +
		 pass("Invalid Menu") + bye},
	{"exit on the first pass", "1 2 6\n", bye},
	{"exit with a zero divisor", "5 0 6\n", bye},
	// Token input: white space of any kind, signs, leading zeros, typed ahead.
	{"answers on one line, last without a line end", "3 4 1 0 0 6", pass("Ans Num1 + Num2 = 7") + bye},
	{"blank lines and tabs", "\n\n \t3\n\n\t4\n\n1\n\n0\n0\n6\n", pass("Ans Num1 + Num2 = 7") + bye},
	{"windows line ends", "3\r\n4\r\n1\r\n0\r\n0\r\n6\r\n", pass("Ans Num1 + Num2 = 7") + bye},
	{"plus sign and leading zeros", "+007 010 1\n0 0 6\n", pass("Ans Num1 + Num2 = 17") + bye},
	{"trailing junk after exit", "0 0 6x\n", bye},
	many_passes(),
	// Bad numbers: the rest of the line goes, and the next pass starts afresh.
	{"word for num1", "abc 1 2 6\n0 0 6\n", bad_num1 + bye},
	{"word for num2", "5 abc\n0 0 6\n", bad_num2 + bye},
	{"lone signs", "+\n-\n1 - 2\n0 0 6\n", bad_num1 + bad_num1 + bad_num2 + bye},
	{"decimal fraction", "1.5\n0 0 6\n", bad_num2 + bye},
	{"num1 beyond the range", "2147483648 1 6\n0 0 6\n", bad_num1 + bye},
	{"num2 beyond the range", "1 -2147483649 6\n0 0 6\n", bad_num2 + bye},
	{"huge number", "99999999999999999999999999999999 1 6\n0 0 6\n", bad_num1 + bye},
	{"word for the entry", "1 1 x 6\n0 0 6\n", pass("Invalid Menu") + bye},
	{"entry beyond the range", "1 1 4294967302\n0 0 6\n", pass("Invalid Menu") + bye},
	{"bad line last, then exit", "x\n1 2 6", bad_num1 + bye},
	// The end of input at every prompt ends the run, with a message.
	{"no input", "", "\nEnter num1 : ", ended, 1},
	{"only white space", "\n \t\n", "\nEnter num1 : ", ended, 1},
	{"end at num2", "1", "\nEnter num1 : Enter num2 : ", ended, 1},
	{"end at the menu", "1 2\n", "\nEnter num1 : Enter num2 : " + menu, ended, 1},
	{"end after a pass", "1 2 3\n", pass("Ans Num1 * Num2 = 2") + "\nEnter num1 : ", ended, 1},
	{"end at num2 of the next pass", "1 2 3 4", pass("Ans Num1 * Num2 = 2") + "\nEnter num1 : Enter num2 : ", ended,
	 1},
	{"end after a bad number", "abc", bad_num1 + "\nEnter num1 : ", ended, 1},
	{"end after a bad entry", "1 2 x", pass("Invalid Menu") + "\nEnter num1 : ", ended, 1},
	{"end after a number beyond the range", "99999999999", bad_num1 + "\nEnter num1 : ", ended, 1},
};

} // namespace

Table cases::calc() { return {{"calc_ladder", "calc_switch"}, table}; }
