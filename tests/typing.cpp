// SPDX-License-Identifier: MIT
// A person typing a program's input at a terminal (typing.hpp).
#include "typing.hpp"

#include <algorithm>

namespace typing {

namespace {

// How many bytes `a` and `b` begin with alike.
std::size_t common(const std::string &a, const std::string &b)
{
	std::size_t n = 0;
	while (n < a.size() && n < b.size() && a[n] == b[n])
		n++;
	return n;
}

} // namespace

proc::Outcome written(const std::string &program, std::string_view input)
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
	const auto all = written(program, whole);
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
		const auto ended = written(program, so_far);
		if (ended.out == all.out && ended.exit_code == all.exit_code)
			break;
		std::size_t at = common(ended.out, all.out);
		for (const char *other : {"0\n", "x\n"})
			at = std::min(at, common(ended.out, written(program, so_far + other).out));
		plan.screen += all.out.substr(shown, at - shown);
		shown = std::max(shown, at);
		plan.steps.push_back({line, shown, plan.screen});
		plan.screen += line;
		so_far += line;
	}
	plan.screen += all.out.substr(shown);
	return plan;
}

} // namespace typing
