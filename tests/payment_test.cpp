// SPDX-License-Identifier: MIT
// pay_advice, run as a process.
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PayAdvice, AdvisesCreditCardAndNothingElse)
{
	const auto o = proc::run(program("pay_advice").path, "");
	// The comparison is exact, so a line end after the advice would fail.
	EXPECT_EQ(o.out, "Use Credit Card");
	EXPECT_EQ(o.err, "");
	EXPECT_EQ(o.exit_code, 0);
}

TEST(PayAdvice, EndsWithoutReadingItsInput)
{
	proc::Options options;
	// The pipe stays open after the text is sent, so a program that read to the end of its input
	// would hang until the deadline.
	options.hold_stdin_open = true;
	const auto o = proc::run(program("pay_advice").path, "400 300\n", options);
	EXPECT_FALSE(o.timed_out);
	EXPECT_EQ(o.out, "Use Credit Card");
	EXPECT_EQ(o.exit_code, 0);
}

TEST(PayAdvice, IgnoresArguments)
{
	proc::Options options;
	// No shell expands these, so the asterisk arrives as it stands.
	options.args = {"500", "100", "--cash", "*"};
	const auto o = proc::run(program("pay_advice").path, "", options);
	EXPECT_EQ(o.out, "Use Credit Card");
	EXPECT_EQ(o.exit_code, 0);
}

} // namespace
