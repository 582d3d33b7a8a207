// SPDX-License-Identifier: MIT
// Live dialogues, on a pseudo-terminal as a person meets them and over pipes as
// a driving program does. Each answer is sent only once its prompt has shown,
// so a prompt left in a buffer while the program waits fails the test.
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

using Channel = proc::Dialogue::Channel;

struct Step {
	const char *prompt; // wait until this shows
	const char *answer; // then type this (nullptr: type nothing)
};

struct Script {
	const char *name; // the program
	std::vector<Step> steps;
	int exit_code;
};

const Script scripts[] = {
	{"calc_ladder",
	 {{"Enter num1 : ", "7\n"},
	  {"Enter num2 : ", "2\n"},
	  {"Choose menu : ", "4\n"},
	  {"Ans Num1 / Num2 = 3", nullptr},
	  {"Enter num1 : ", "1 1 6\n"},
	  {"-- Good Bye --", nullptr}},
	 0},
	{"calc_switch",
	 {{"Enter num1 : ", "7\n"},
	  {"Enter num2 : ", "0\n"},
	  {"Choose menu : ", "5\n"},
	  {"Cannot divide by zero", nullptr},
	  {"Enter num1 : ", "x\n"},
	  {"Invalid Number", nullptr},
	  {"Enter num1 : ", "1\n"},
	  {"Enter num2 : ", "1\n"},
	  {"Choose menu : ", "6\n"},
	  {"-- Good Bye --", nullptr}},
	 0},
	{"grade_report",
	 {{"Enter Firstname : ", "Alpha\n"},
	  {"Enter Lastname : ", "Omega\n"},
	  {"Enter Student ID : ", "S1234567\n"},
	  {"Enter point : ", "85\n"},
	  {"Alpha Omega", nullptr},
	  {"S1234567-85-B", nullptr}},
	 0},
	{"proverb_reply", {{"Enter a number from 1 to 9 : ", "9\n"}, {"Handsome is as handsome does.", nullptr}}, 0},
};

void PrintTo(const Script &s, std::ostream *os) { *os << s.name; }

class Prompts : public testing::TestWithParam<std::tuple<Script, Channel>> {};

TEST_P(Prompts, ShowBeforeTheProgramWaits)
{
	const auto &[script, channel] = GetParam();
	proc::Dialogue d(program(script.name).path, channel);
	for (const auto &step : script.steps) {
		ASSERT_TRUE(d.expect(step.prompt)) << "never saw \"" << step.prompt << "\"; saw:\n" << d.transcript();
		if (step.answer)
			d.send(step.answer);
	}
	EXPECT_EQ(d.finish(), script.exit_code) << d.transcript();
}

INSTANTIATE_TEST_SUITE_P(All, Prompts,
			 testing::Combine(testing::ValuesIn(scripts),
					  testing::Values(Channel::Terminal, Channel::Pipes)),
			 [](const auto &p) {
				 return std::string(std::get<0>(p.param).name) +
					(std::get<1>(p.param) == Channel::Terminal ? "_terminal" : "_pipes");
			 });

} // namespace
