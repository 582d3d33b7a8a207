// Every program must notice when its standard output cannot be written and
// say so with status 1, never report the lost output as success.
#include "process.hpp"

#include <gtest/gtest.h>

namespace {

TEST(UnwritableOutput, EveryProgramFailsWithTheReason)
{
	const struct {
		const char *name, *path, *input;
	} programs[] = {
		{"calc_ladder", CALC_LADDER_PATH, "1 2 1\n1 2 6\n"},
		{"calc_switch", CALC_SWITCH_PATH, "1 2 1\n1 2 6\n"},
		{"grade_report", GRADE_REPORT_PATH, "a b c 1\n"},
		{"proverb_reply", PROVERB_REPLY_PATH, "1\n"},
		{"pay_advice", PAY_ADVICE_PATH, ""},
	};
	const struct {
		proc::Output output;
		const char *reason;
	} sinks[] = {{proc::Output::Full, "No space left on device"}, {proc::Output::Closed, "Bad file descriptor"}};
	for (const auto &p : programs) {
		for (const auto &s : sinks) {
			SCOPED_TRACE(testing::Message() << p.name << ", " << s.reason);
			proc::Options options;
			options.output = s.output;
			const auto o = proc::run(p.path, p.input, options);
			EXPECT_EQ(o.err, std::string(p.name) + ": write error: " + s.reason + "\n");
			EXPECT_EQ(o.exit_code, 1);
			EXPECT_FALSE(o.timed_out);
		}
	}
}

} // namespace
