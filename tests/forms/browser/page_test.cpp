// SPDX-License-Identifier: MIT
// What the page does beyond each program's cases, in each browser: the
// list of programs and ?program=, Ctrl-D, Backspace, Ctrl-C, Run again,
// what a screen reader reads; and what the page allows itself to load.
#include "browser.hpp"
#include "files.hpp"
#include "form.hpp"
#include "needs.hpp"
#include "typing.hpp"

#include <gtest/gtest.h>

namespace {

using browser::drive;
using browser::rendered;
using nlohmann::json;

// What `p`'s program writes given `input`: what a Linux terminal shows of it.
std::string native(const Program &p, const std::string &input) { return typing::run_joined(p.path, input).out; }

std::string query(const Program &p) { return "index.html?program=" + std::string(p.name); }

class Page : public testing::TestWithParam<std::string> {};

std::vector<std::string> browsers() { return this_form().variants(); }

// The page lists every program with what it does, each a link that opens it.
TEST_P(Page, ListsEveryProgram)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown = drive(GetParam(), "index.html", json::array());
	ASSERT_EQ(shown.failure, "");
	for (const auto &p : all_programs)
		EXPECT_NE(shown.text.find(std::string(p.name) + " " + p.description), std::string::npos) << shown.text;
	EXPECT_EQ(shown.errors, std::vector<std::string>{});
	EXPECT_EQ(shown.outside, std::vector<std::string>{});
}

TEST_P(Page, NamesAProgramItDoesNotHave)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown = drive(GetParam(), "index.html?program=nosuch", json::array());
	ASSERT_EQ(shown.failure, "");
	EXPECT_NE(shown.text.find("There is no program named \"nosuch\" here."), std::string::npos) << shown.text;
	EXPECT_NE(shown.text.find(all_programs[0].name), std::string::npos) << shown.text;
}

// ?program= opens each program and starts it: it shows its first prompt
// and waits, or, reading nothing, writes its reply and ends.
TEST_P(Page, OpensEachProgramByName)
{
	NEEDS(this_form().missing(GetParam()));
	for (const auto &p : all_programs) {
		SCOPED_TRACE(p.name);
		const auto shown = drive(GetParam(), query(p), json::parse(R"([{"settled": true}])"));
		ASSERT_EQ(shown.failure, "");
		if (p.reads_input()) {
			EXPECT_EQ(shown.screen, rendered(p.first_prompt));
			EXPECT_EQ(shown.state, "waiting");
		} else {
			EXPECT_EQ(shown.screen, rendered(native(p, "")));
			EXPECT_EQ(shown.status, std::string(p.name) + " ended: exit status 0.");
		}
	}
}

// Ctrl-D on an empty line ends the input, as on Linux: the program says so
// on standard error, in red, and ends with status 1.
TEST_P(Page, CtrlDEndsTheInput)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("proverb_reply");
	const auto shown =
		drive(GetParam(), query(p), json::parse(R"([{"settled": true}, {"key": "Ctrl-D"}, {"ended": true}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.screen, rendered(native(p, "")));
	std::string err = proc::run(p.path, "").err;
	std::erase(err, '\n');
	EXPECT_NE(err, "");
	EXPECT_EQ(shown.red, err);
	EXPECT_EQ(shown.status, "proverb_reply ended: exit status 1.");
}

// Backspace takes back the last character typed, but not the prompt.
TEST_P(Page, BackspaceEditsTheLine)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("proverb_reply");
	const auto shown =
		drive(GetParam(), query(p),
		      json::parse(R"([{"settled": true}, {"key": "Backspace"}, {"type": "5"}, {"key": "Backspace"},)"
				  R"( {"type": "9\n"}, {"ended": true}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.screen, rendered(std::string(p.first_prompt) + "9\n" +
					 native(p, "9\n").substr(std::string(p.first_prompt).size())));
	EXPECT_EQ(shown.status, "proverb_reply ended: exit status 0.");
}

// Ctrl-C stops the program at once.
TEST_P(Page, CtrlCStopsTheProgram)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("calc_ladder");
	const auto shown =
		drive(GetParam(), query(p),
		      json::parse(R"([{"settled": true}, {"type": "7"}, {"key": "Ctrl-C"}, {"ended": true}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.screen, rendered(std::string(p.first_prompt) + "7^C\n"));
	EXPECT_EQ(shown.status, "calc_ladder ended: stopped by Ctrl-C.");
}

// Run again starts the program afresh, on a clear terminal.
TEST_P(Page, RunAgainStartsAfresh)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("proverb_reply");
	const std::string prompt = p.first_prompt;
	const json steps = {{{"line", "1\n"}, {"prompt", rendered(prompt)}},
			    {{"ended", true}},
			    {{"click", "again"}},
			    {{"line", "9\n"}, {"prompt", rendered(prompt)}},
			    {{"ended", true}}};
	const auto shown = drive(GetParam(), query(p), steps);
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.screen, rendered(prompt + "9\n" + native(p, "9\n").substr(prompt.size())));
	EXPECT_EQ(shown.status, "proverb_reply ended: exit status 0.");
}

// The keyboard alone leaves the terminal: Esc, since Tab is typed.
TEST_P(Page, EscLeavesTheTerminal)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown = drive(GetParam(), query(program("grade_report")),
				 json::parse(R"([{"settled": true}, {"key": "Escape"}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.focused, "eof");
}

// A screen reader reads the terminal's text: the prompt is there.
TEST_P(Page, TerminalIsReadByScreenReaders)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("grade_report");
	// A screen reader's text ends where the line's text does.
	std::string prompt = p.first_prompt;
	prompt.erase(prompt.find_last_not_of(' ') + 1);
	const auto shown = drive(GetParam(), query(p), json::array({{{"readable", prompt}}}));
	EXPECT_EQ(shown.failure, "");
}

// The page runs its own scripts alone: a script written into it does not
// run. It says what language it is in.
TEST_P(Page, RunsItsOwnScriptsAlone)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown = drive(GetParam(), "index.html", json::parse(R"([{"inline_script": true}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.inline_script, "");
	EXPECT_NE(read_file(browser::page() / "index.html").find("<html lang=\"en\">"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(In, Page, testing::ValuesIn(browsers()), [](const auto &i) { return i.param; });

} // namespace
