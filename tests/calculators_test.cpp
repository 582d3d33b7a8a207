// SPDX-License-Identifier: MIT
// The two calculators are one program written twice, and the page shows
// them side by side for the one way in which they differ. Their sources
// may differ only in their first comment, the line that names the program,
// and the menu's dispatch: a chain of tests in calc_ladder, a switch in
// calc_switch. A change made to one and not the other fails here, naming
// the first line that differs.
#include "files.hpp"
#include "programs.hpp"
#include "text.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A calculator's source, split at the parts that may differ: the lines
// outside them, in four runs (before the first comment, between it and the
// name line, between that and the dispatch, after the dispatch), each line
// with its number; and the parts themselves.
struct Calculator {
	std::string file;
	std::vector<std::vector<std::pair<std::size_t, std::string>>> runs;
	std::string name_line;
	std::string dispatch;
};

// The one line of `lines` that holds `marker`; throws if none or several do.
std::size_t line_holding(const std::vector<std::string> &lines, std::string_view marker, const std::string &file)
{
	std::size_t found = lines.size();
	for (std::size_t i = 0; i < lines.size(); i++)
		if (lines[i].find(marker) != std::string::npos) {
			if (found != lines.size())
				throw std::runtime_error(file + ": several lines hold " + std::string(marker));
			found = i;
		}
	if (found == lines.size())
		throw std::runtime_error(file + ": no line holds " + std::string(marker));
	return found;
}

std::size_t indent(const std::string &line) { return line.find_first_not_of('\t'); }

Calculator split(const Program &p)
{
	Calculator c;
	c.file = std::filesystem::path(p.source).filename().string();
	const auto lines = lines_of(read_file(p.source));
	// The first comment: the lines of // after the licence's.
	if (lines.empty() || lines[0] != "// SPDX-License-Identifier: MIT")
		throw std::runtime_error(c.file + ": the first line is not the licence's");
	std::size_t comment_end = 1;
	while (comment_end < lines.size() && lines[comment_end].starts_with("//"))
		comment_end++;
	// The line that names the program.
	const std::size_t name = line_holding(lines, "const char *const name = ", c.file);
	// The dispatch: the statement after the test for division by zero, to
	// the end of the block that holds it.
	const std::size_t dispatch = line_holding(lines, "\"Cannot divide by zero\"", c.file) + 1;
	std::size_t dispatch_end = dispatch + 1;
	while (dispatch_end < lines.size() && indent(lines[dispatch_end]) >= indent(lines[dispatch]))
		dispatch_end++;
	if (!(comment_end <= name && name < dispatch && dispatch_end < lines.size()))
		throw std::runtime_error(c.file +
					 ": the first comment, the name line and the dispatch are not in order");

	const std::size_t bounds[][2] = {
		{0, 1}, {comment_end, name}, {name + 1, dispatch}, {dispatch_end, lines.size()}};
	for (const auto &[begin, end] : bounds) {
		c.runs.emplace_back();
		for (std::size_t i = begin; i < end; i++)
			c.runs.back().emplace_back(i + 1, lines[i]);
	}
	c.name_line = lines[name];
	for (std::size_t i = dispatch; i < dispatch_end; i++)
		c.dispatch += lines[i] + "\n";
	return c;
}

// `text` with `name` in quotes made "NAME".
std::string unnamed(std::string text, std::string_view name)
{
	const std::string quoted = "\"" + std::string(name) + "\"";
	if (const auto at = text.find(quoted); at != std::string::npos)
		text.replace(at, quoted.size(), "\"NAME\"");
	return text;
}

TEST(Calculators, DifferOnlyInTheirFirstCommentNameAndDispatch)
{
	const Program &ladder_program = program("calc_ladder"), &switch_program = program("calc_switch");
	ASSERT_STREQ(ladder_program.pair, switch_program.name);
	const Calculator ladder = split(ladder_program), with_switch = split(switch_program);

	for (std::size_t run = 0; run < ladder.runs.size(); run++) {
		const auto &a = ladder.runs[run], &b = with_switch.runs[run];
		for (std::size_t i = 0; i < std::max(a.size(), b.size()); i++) {
			if (i < a.size() && i < b.size() && a[i].second == b[i].second)
				continue;
			const auto where = [&](const Calculator &c, const auto &lines) {
				return i < lines.size()
					       ? c.file + ":" + std::to_string(lines[i].first) + ": " + lines[i].second
					       : c.file + ": (no such line)";
			};
			FAIL() << "the calculators differ outside their first comment, name line and dispatch:\n  "
			       << where(ladder, a) << "\n  " << where(with_switch, b);
		}
	}
	EXPECT_EQ(unnamed(ladder.name_line, ladder_program.name), unnamed(with_switch.name_line, switch_program.name));
	// Each dispatches as its name says, and the dispatch runs to the menu's
	// last answer.
	EXPECT_NE(ladder.dispatch.find("else if (choice == 1)"), std::string::npos) << ladder.dispatch;
	EXPECT_EQ(ladder.dispatch.find("switch"), std::string::npos) << ladder.dispatch;
	EXPECT_NE(with_switch.dispatch.find("switch (choice) {"), std::string::npos) << with_switch.dispatch;
	EXPECT_EQ(with_switch.dispatch.find("choice =="), std::string::npos) << with_switch.dispatch;
	for (const auto *dispatch : {&ladder.dispatch, &with_switch.dispatch})
		EXPECT_NE(dispatch->find("\"Invalid Menu\""), std::string::npos) << *dispatch;
}

} // namespace
