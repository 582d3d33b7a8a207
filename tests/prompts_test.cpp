// SPDX-License-Identifier: MIT
// Live dialogues, on a pseudo-terminal as a person meets them and over pipes
// as a driving program does: each program's typical input, each line sent
// only once all that the program writes before it reads that line has
// shown, so a prompt left in a buffer while the program waits fails the
// test. At the end, the whole dialogue is what the program writes over pipes,
// with the terminal's echo of each line where it was typed.
#include "process.hpp"
#include "programs.hpp"
#include "typing.hpp"

#include <gtest/gtest.h>

namespace {

using Channel = proc::Dialogue::Channel;

// What a terminal shows of `text`: each "\n" as "\r\n".
std::string on_terminal(std::string_view text)
{
	std::string out;
	for (const char c : text)
		out += c == '\n' ? std::string("\r\n") : std::string(1, c);
	return out;
}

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
	const bool terminal = channel == Channel::Terminal;
	const typing::Plan plan = typing::plan(p.path, p.input);
	ASSERT_FALSE(plan.steps.empty()) << "the typical input is never read";
	const auto shown = [&](const std::string &screen, std::size_t written) {
		return terminal ? on_terminal(screen) : plan.out.substr(0, written);
	};
	proc::Dialogue d(p.path, channel);
	std::size_t matched = 0;
	for (const auto &step : plan.steps) {
		const std::string before = shown(step.screen, step.written);
		ASSERT_TRUE(d.expect(std::string_view(before).substr(matched)))
			<< "never saw all that comes before the line " << testing::PrintToString(step.line)
			<< "; saw:\n"
			<< d.transcript();
		matched = before.size();
		d.send(step.line);
	}
	EXPECT_EQ(d.finish(), plan.exit_code) << d.transcript();
	EXPECT_EQ(plan.exit_code, 0);
	EXPECT_EQ(d.transcript(), shown(plan.screen, plan.out.size()));
}

INSTANTIATE_TEST_SUITE_P(All, Prompts,
			 testing::Combine(testing::ValuesIn(reading()),
					  testing::Values(Channel::Terminal, Channel::Pipes)),
			 [](const auto &p) {
				 return std::string(std::get<0>(p.param).name) +
					(std::get<1>(p.param) == Channel::Terminal ? "_terminal" : "_pipes");
			 });

} // namespace
