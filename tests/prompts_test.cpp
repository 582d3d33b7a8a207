// SPDX-License-Identifier: MIT
// Live dialogues, on a pseudo-terminal as a person meets them and over pipes
// as a driving program does: each program's typical input, each line sent
// only once all that the program writes before it reads that line has
// shown, so a prompt left in a buffer while the program waits fails the
// test. At the end, the whole dialogue is what the program writes over pipes,
// with the terminal's echo of each line where it was typed.
#include "programs.hpp"
#include "text.hpp"
#include "typing.hpp"

#include <gtest/gtest.h>

namespace {

using Channel = proc::Conversation::Channel;

std::vector<Program> reading()
{
	std::vector<Program> them;
	for (const auto &p : all_programs)
		if (p.reads_input())
			them.push_back(p);
	return them;
}

class Prompts : public testing::TestWithParam<std::tuple<Program, Channel>> {};

TEST_P(Prompts, ShowBeforeTheProgramWaits)
{
	const auto &[p, channel] = GetParam();
	const typing::Plan plan = typing::plan(p.path, p.input);
	ASSERT_FALSE(plan.steps.empty()) << "the typical input is never read";
	const typing::Played played = typing::play(p.path, plan, channel);
	ASSERT_EQ(played.typed, plan.steps.size())
		<< "never saw all that comes before the line " << testing::PrintToString(plan.steps[played.typed].line)
		<< "; saw:\n"
		<< played.seen;
	EXPECT_EQ(played.exit_code, plan.exit_code) << played.seen;
	EXPECT_EQ(plan.exit_code, 0);
	EXPECT_EQ(played.seen, channel == Channel::Terminal ? crlf(plan.screen) : plan.out);
}

INSTANTIATE_TEST_SUITE_P(All, Prompts,
			 testing::Combine(testing::ValuesIn(reading()),
					  testing::Values(Channel::Terminal, Channel::Pipes)),
			 [](const auto &p) {
				 return std::string(std::get<0>(p.param).name) +
					(std::get<1>(p.param) == Channel::Terminal ? "_terminal" : "_pipes");
			 });

} // namespace
