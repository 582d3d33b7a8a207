// SPDX-License-Identifier: MIT
// A person typing a program's input at a terminal (typing.hpp).
#include "typing.hpp"

#include "text.hpp"

#include <algorithm>

namespace typing {

std::size_t common_prefix(std::string_view a, std::string_view b)
{
	std::size_t n = 0;
	while (n < a.size() && n < b.size() && a[n] == b[n])
		n++;
	return n;
}

proc::Outcome run_joined(const std::string &program, std::string_view input)
{
	proc::Options options;
	options.errors = proc::with_output;
	return proc::run(program, input, options);
}

std::vector<std::string> lines(std::string_view input)
{
	std::vector<std::string> lines(1);
	for (const char c : input) {
		if (c == '\r')
			continue;
		lines.back() += c;
		if (c == '\n')
			lines.emplace_back();
	}
	if (lines.back().empty())
		lines.pop_back();
	return lines;
}

Plan plan(const std::string &program, std::string_view input, std::size_t most)
{
	const std::vector<std::string> typed = lines(input);
	std::string whole;
	for (const auto &line : typed)
		whole += line;
	const auto all = run_joined(program, whole);
	Plan plan{{}, all.out, all.exit_code, ""};
	std::string so_far;
	std::size_t shown = 0;
	for (const auto &line : typed) {
		if (plan.steps.size() == most) {
			plan.screen += line;
			continue;
		}
		// Where the program waits for the line: what it writes before it
		// reads further is the same whatever follows, be it the end of
		// input, the lines typed, or other lines; no more lines are typed
		// once it ends without them.
		const auto ended = run_joined(program, so_far);
		if (ended.out == all.out && ended.exit_code == all.exit_code)
			break;
		std::size_t at = common_prefix(ended.out, all.out);
		for (const char *other : {"0\n", "x\n"})
			at = std::min(at, common_prefix(ended.out, run_joined(program, so_far + other).out));
		plan.screen += all.out.substr(shown, at - shown);
		shown = std::max(shown, at);
		plan.steps.push_back({line, shown, plan.screen});
		plan.screen += line;
		so_far += line;
	}
	plan.screen += all.out.substr(shown);
	return plan;
}

Played play(const std::string &program, const Plan &plan, proc::Conversation::Channel channel)
{
	const bool terminal = channel == proc::Conversation::Channel::Terminal;
	// What shows before each line: on a terminal, the screen so far; over
	// pipes, the output alone.
	const auto shown = [&](const std::string &screen, std::size_t written) {
		return terminal ? crlf(screen) : plan.out.substr(0, written);
	};
	proc::Conversation conversation(program, channel);
	Played played;
	std::size_t matched = 0;
	for (const auto &step : plan.steps) {
		const std::string before = shown(step.screen, step.written);
		if (!conversation.expect(std::string_view(before).substr(matched)))
			break;
		matched = before.size();
		conversation.send(step.line);
		played.typed++;
	}
	played.exit_code = conversation.finish();
	played.seen = conversation.seen();
	return played;
}

} // namespace typing
