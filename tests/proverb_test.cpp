// SPDX-License-Identifier: MIT
// proverb_reply, run as a process.
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

// No line end follows the prompt and a pipe echoes nothing, so the reply comes directly after the
// blank.
const std::string prompt = "Enter a number from 1 to 9 : ";
const std::string stitch = "A stitch in time saves nines.\n";
const std::string handsome = "Handsome is as handsome does.\n";
const std::string reproach = "Very clever. Try again.\n";

proc::Outcome run(const std::string &input, const proc::Options &options = {})
{
	return proc::run(program("proverb_reply").path, input, options);
}

TEST(ProverbReply, AnswersEachNumber)
{
	// Some inputs would get another reply if misread: 4294967297 is 2^32 + 1 and would wrap to 1
	// in 32 bits, giving the stitch, and 011 is 9 in octal, giving the handsome proverb. Both must
	// get the reproach.
	const struct {
		const char *input;
		// Empty where the prompt must be the whole output, as for 2 and 6.
		std::string reply;
	} cases[] = {
		{"1\n", stitch},
		{"2\n", ""},
		{"3\n", reproach},
		{"4\n", reproach},
		{"5\n", reproach},
		{"6\n", ""},
		{"7\n", reproach},
		{"8\n", reproach},
		{"9\n", handsome},
		{"0\n", reproach},
		{"10\n", reproach},
		{"-1\n", reproach},
		{"-9\n", reproach},
		{"2147483647\n", reproach},
		{"-2147483648\n", reproach},
		// Beyond the range: no case of its own, so the reproach.
		{"2147483648\n", reproach},
		{"-2147483649\n", reproach},
		{"4294967297\n", reproach},
		{"99999999999999999999999999\n", reproach},
		// Token input: white space skipped, signs and leading zeros, only the leading integer.
		{"   9\n", handsome},
		{"\n\n\t\n9\n", handsome},
		{"9\r\n", handsome},
		{"9", handsome},
		{"+1\n", stitch},
		{"+2\n", ""},
		{"+5\n", reproach},
		{"09\n", handsome},
		{"011\n", reproach},
		{"1.9\n", stitch},
		{"2x\n", ""},
		{"9 1\n", handsome},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "input: \"" << c.input << '"');
		const auto o = run(c.input);
		// The whole output is compared, so the second number in "9 1" must not bring a second
		// reply.
		EXPECT_EQ(o.out, prompt + c.reply);
		EXPECT_EQ(o.err, "");
		EXPECT_EQ(o.exit_code, 0);
	}
}

// The message depends on whether anything but white space came: "+ 1" has a sign with no digit
// right after it and is no number, while blanks alone count as ended input.
TEST(ProverbReply, RefusesAnswersThatAreNoNumber)
{
	const struct {
		const char *input, *err;
	} cases[] = {
		{"nine\n", "proverb_reply: the answer is not a number\n"},
		{"-\n", "proverb_reply: the answer is not a number\n"},
		{"+ 1\n", "proverb_reply: the answer is not a number\n"},
		{".5\n", "proverb_reply: the answer is not a number\n"},
		{"", "proverb_reply: input ended before a number was given\n"},
		{" \n\t\n", "proverb_reply: input ended before a number was given\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "input: \"" << c.input << '"');
		const auto o = run(c.input);
		// The prompt is still due on standard output, with the complaint on standard error alone.
		EXPECT_EQ(o.out, prompt);
		EXPECT_EQ(o.err, c.err);
		EXPECT_EQ(o.exit_code, 1);
	}
}

TEST(ProverbReply, IgnoresArguments)
{
	proc::Options options;
	// Taken as answers, 1 or 9 would bring a proverb, so the reproach for 5 shows that the reply
	// came from standard input.
	options.args = {"1", "9", "--help"};
	const auto o = run("5\n", options);
	EXPECT_EQ(o.out, prompt + reproach);
	EXPECT_EQ(o.exit_code, 0);
}

} // namespace
