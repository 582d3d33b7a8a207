// SPDX-License-Identifier: MIT
// proverb_reply's dialogue cases.
#include "case.hpp"

namespace {

const std::string prompt = "Enter a number from 1 to 9 : ";
const std::string stitch = "A stitch in time saves nines.\n";
const std::string handsome = "Handsome is as handsome does.\n";
const std::string reproach = "Very clever. Try again.\n";
const std::string no_number = "the answer is not a number\n";

// The answer `input`, named `name`, and the reply it gets.
Case answer(const std::string &name, const std::string &input, const std::string &reply)
{
	return {name, input, prompt + reply};
}

const std::vector<Case> table = {
	answer("1", "1\n", stitch),
	answer("2", "2\n", ""),
	answer("3", "3\n", reproach),
	answer("4", "4\n", reproach),
	answer("5", "5\n", reproach),
	answer("6", "6\n", ""),
	answer("7", "7\n", reproach),
	answer("8", "8\n", reproach),
	answer("9", "9\n", handsome),
	answer("0", "0\n", reproach),
	answer("10", "10\n", reproach),
	answer("minus 1", "-1\n", reproach),
	answer("minus 9", "-9\n", reproach),
	answer("largest int", "2147483647\n", reproach),
	answer("smallest int", "-2147483648\n", reproach),
	// Beyond the range: no case of its own, so the reproach.
	answer("just above the range", "2147483648\n", reproach),
	answer("just below the range", "-2147483649\n", reproach),
	answer("2 to the 32 plus 1", "4294967297\n", reproach),
	answer("huge", "99999999999999999999999999\n", reproach),
	// Token input: white space skipped, signs and leading zeros, only the
	// leading integer.
	answer("blanks first", "   9\n", handsome),
	answer("empty lines first", "\n\n\t\n9\n", handsome),
	answer("windows line end", "9\r\n", handsome),
	answer("no line end", "9", handsome),
	answer("plus 1", "+1\n", stitch),
	answer("plus 2", "+2\n", ""),
	answer("plus 5", "+5\n", reproach),
	answer("09", "09\n", handsome),
	answer("011", "011\n", reproach),
	answer("1 dot 9", "1.9\n", stitch),
	answer("2x", "2x\n", ""),
	answer("9 then 1", "9 1\n", handsome),
	// Answers that are no number are refused.
	{"word", "nine\n", prompt, no_number, 1},
	{"lone minus", "-\n", prompt, no_number, 1},
	{"sign apart from its digits", "+ 1\n", prompt, no_number, 1},
	{"fraction without a digit before its point", ".5\n", prompt, no_number, 1},
	{"no input", "", prompt, "input ended before a number was given\n", 1},
	{"only white space", " \n\t\n", prompt, "input ended before a number was given\n", 1},
};

} // namespace

Table cases::proverb() { return {{"proverb_reply"}, table}; }
