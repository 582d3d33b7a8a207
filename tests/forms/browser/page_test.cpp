// SPDX-License-Identifier: MIT
// What the page does beyond each program's cases, in each browser: the
// list of programs and ?program=, each program's source, Ctrl-D, Backspace,
// Ctrl-C, Run again, links that carry a run, copy and save, the fit to the
// window, what a screen reader and axe-core find, opening from the disk;
// and what the page allows itself to load.
#include "browser.hpp"
#include "files.hpp"
#include "form.hpp"
#include "needs.hpp"
#include "typing.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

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
	EXPECT_EQ(shown.state, "stopped");
	EXPECT_EQ(shown.status, "calc_ladder ended: stopped by Ctrl-C.");
}

// Enter and Ctrl-C in one piece of input: the line goes to the program,
// then the stop; nothing shows after the ^C.
TEST_P(Page, CtrlCAfterALineStopsOnceTheLineIsRead)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("calc_ladder");
	const auto shown = drive(GetParam(), query(p),
				 json::parse(R"([{"settled": true}, {"input": "7\r\u0003"}, {"ended": true}])"));
	ASSERT_EQ(shown.failure, "");
	const typing::Plan plan = typing::plan(p.path, "7\n1\n");
	ASSERT_EQ(plan.steps.size(), 2u);
	EXPECT_EQ(shown.screen, rendered(plan.steps[1].screen + "^C\n"));
	EXPECT_EQ(shown.state, "stopped");
}

// With text selected, Ctrl-C copies it and leaves the program running.
TEST_P(Page, CtrlCWithASelectionCopies)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown = drive(
		GetParam(), query(program("calc_ladder")),
		json::parse(R"([{"settled": true}, {"select_all": true}, {"key": "Ctrl-C"}, {"settled": true}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.state, "waiting");
}

// Backspace takes back the last character of the line, whatever the
// terminal wrapped and whatever width the character took: the screen
// shows the line that the program gets.
TEST_P(Page, BackspaceKeepsTheScreenAndTheLineAlike)
{
	NEEDS(this_form().missing(GetParam()));
	const struct {
		const char *program;
		std::string typed;
		int erased;
		std::string line; // the line that the program gets
	} edits[] = {
		{"grade_report", "Maximilian" + std::string(150, 'x'), 150, "Maximilian\n"},
		{"proverb_reply", "9\t\u6f22e\u0301", 4, "9\n"},
	};
	for (const auto &edit : edits) {
		SCOPED_TRACE(edit.typed);
		const Program &p = program(edit.program);
		auto steps = json::array({{{"settled", true}}, {{"type", edit.typed}}});
		for (int i = 0; i < edit.erased; i++)
			steps.push_back({{"key", "Backspace"}});
		steps.push_back({{"type", "\n"}});
		steps.push_back({{"end", true}});
		const auto shown = drive(GetParam(), query(p), steps);
		ASSERT_EQ(shown.failure, "");
		EXPECT_EQ(shown.screen, rendered(typing::plan(p.path, edit.line).screen));
	}
}

// A link carries a run: the page types its answers as if pasted, and
// offers a link to the run that holds them.
TEST_P(Page, LinkCarriesARun)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("calc_ladder");
	const std::string answers = "-2147483648\n-1\n4\n1\n1\n6\n";
	const std::string encoded = "-2147483648%0A-1%0A4%0A1%0A1%0A6%0A";
	const auto shown = drive(GetParam(), query(p) + "&input=" + encoded,
				 json::parse(R"([{"ended": true}, {"click": "share"}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.screen, rendered(typing::plan(p.path, answers, 1).screen));
	EXPECT_EQ(shown.status, "calc_ladder ended: exit status 0.");
	EXPECT_TRUE(shown.link.ends_with("?program=calc_ladder&input=" + encoded)) << shown.link;
}

// README.md's links that carry a run show that run.
TEST_P(Page, ReadmeLinksCarryTheirRuns)
{
	NEEDS(this_form().missing(GetParam()));
	const std::string readme = read_file(std::filesystem::path(build::source_dir) / "README.md");
	const std::string mark = "index.html?program=";
	std::size_t checked = 0;
	for (std::size_t at = readme.find(mark); at != std::string::npos; at = readme.find(mark, at + 1)) {
		const std::string link = readme.substr(at, readme.find_first_of(" \n)`", at) - at);
		const std::size_t input = link.find("&input=");
		if (input == std::string::npos)
			continue;
		SCOPED_TRACE(link);
		const Program *p = program_run_by(link.substr(mark.size(), input - mark.size()));
		ASSERT_NE(p, nullptr);
		// The answers, with each %XX as its byte.
		std::string answers;
		for (std::size_t i = input + 7; i < link.size(); i++)
			if (link[i] == '%' && i + 2 < link.size()) {
				answers += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
				i += 2;
			} else {
				answers += link[i];
			}
		const auto shown = drive(GetParam(), link, json::parse(R"([{"end": true}])"));
		ASSERT_EQ(shown.failure, "");
		const typing::Plan plan = typing::plan(p->path, answers, 1);
		EXPECT_EQ(shown.screen, rendered(plan.screen));
		EXPECT_EQ(shown.status,
			  std::string(p->name) + " ended: exit status " + std::to_string(plan.exit_code) + ".");
		checked++;
	}
	EXPECT_GT(checked, 0u) << "README.md shows no link that carries a run";
}

// "Save transcript" saves what the terminal shows, standard error too, as
// a text file named after the program.
TEST_P(Page, SavesTheTranscript)
{
	NEEDS(this_form().missing(GetParam()));
	const Program &p = program("proverb_reply");
	const auto shown =
		drive(GetParam(), query(p),
		      json::parse(R"([{"settled": true}, {"key": "Ctrl-D"}, {"ended": true}, {"save": true}])"));
	ASSERT_EQ(shown.failure, "");
	EXPECT_EQ(shown.saved_name, "proverb_reply.txt");
	EXPECT_EQ(shown.saved_text, native(p, ""));
}

// The line being typed and the buttons below the terminal stay in the
// window, after five answers: on a phone, with its keyboard up, at 200%
// zoom, on a projector.
TEST_P(Page, TerminalFitsTheWindow)
{
	NEEDS(this_form().missing(GetParam()));
	const struct {
		int width, height, scale;
	} windows[] = {{1280, 800, 1}, {960, 540, 2}, {640, 400, 2}, {390, 844, 3}, {390, 460, 3}, {1920, 1080, 1}};
	// Five answers to the calculator, each at its prompt.
	const std::pair<const char *, const char *> answers[] = {{"7\n", "Enter num1 : "},
								 {"2\n", "Enter num2 : "},
								 {"4\n", "Choose menu : "},
								 {"1\n", "Enter num1 : "},
								 {"1\n", "Enter num2 : "}};
	for (const auto &w : windows) {
		SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
		const json viewport = {{"width", w.width}, {"height", w.height}, {"deviceScaleFactor", w.scale}};
		json steps = json::array({{{"viewport", viewport}}});
		for (const auto &[line, prompt] : answers)
			steps.push_back({{"line", line}, {"prompt", prompt}});
		steps.push_back({{"settled", true}});
		const auto shown = drive(GetParam(), query(program("calc_ladder")), steps);
		ASSERT_EQ(shown.failure, "");
		EXPECT_EQ(shown.in_view, "yes");
	}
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

// The lines of `text`, each without its line end.
std::vector<std::string> lines_of(const std::string &text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

// The programs built from the same folder as `p`: its pair, if it has one.
std::vector<std::string> pair_of(const Program &p)
{
	namespace fs = std::filesystem;
	std::vector<std::string> pair;
	for (const auto &other : all_programs)
		if (other.name != std::string(p.name) &&
		    fs::path(other.source).parent_path() == fs::path(p.source).parent_path())
			pair.push_back(other.name);
	return pair;
}

// A program's page shows its source, every line of it, highlighted: beside
// the terminal where the window is wide, below it where it is not. A
// program with no pair marks no line.
TEST_P(Page, ShowsEachProgramsSource)
{
	NEEDS(this_form().missing(GetParam()));
	const struct {
		int width, height, scale;
		const char *place;
	} windows[] = {{1280, 800, 1, "beside"}, {390, 844, 3, "below"}};
	for (const auto &p : all_programs)
		for (const auto &w : windows) {
			SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(w.width) + "x" +
				     std::to_string(w.height));
			const json viewport = {
				{"width", w.width}, {"height", w.height}, {"deviceScaleFactor", w.scale}};
			const auto shown = drive(GetParam(), query(p),
						 json::array({{{"viewport", viewport}}, {{"source", true}}}));
			ASSERT_EQ(shown.failure, "");
			EXPECT_EQ(shown.source, read_file(p.source));
			EXPECT_EQ(shown.highlighted, "yes");
			EXPECT_EQ(shown.source_place, w.place);
			if (pair_of(p).empty()) {
				EXPECT_EQ(shown.marked, std::vector<int>{});
				EXPECT_EQ(shown.pair_link, "");
			}
		}
}

// Each of the calculator pair marks the lines in which it differs from the
// other, the dispatch among them, and links to the other. The lines left
// unmarked on the two pages are the same lines, in the same order.
TEST_P(Page, MarksWhereThePairDiffers)
{
	NEEDS(this_form().missing(GetParam()));
	const struct {
		const char *program, *dispatch;
	} pair[] = {{"calc_ladder", "		else if (choice == 1)"},
		    {"calc_switch", "			switch (choice) {"}};
	std::vector<std::string> unmarked[2];
	for (int i = 0; i < 2; i++) {
		SCOPED_TRACE(pair[i].program);
		const Program &p = program(pair[i].program);
		ASSERT_EQ(pair_of(p), std::vector<std::string>{pair[1 - i].program});
		const auto shown = drive(GetParam(), query(p), json::parse(R"([{"source": true}])"));
		ASSERT_EQ(shown.failure, "");
		EXPECT_EQ(shown.pair_link, "?program=" + std::string(pair[1 - i].program));
		const auto lines = lines_of(read_file(p.source));
		bool dispatch_marked = false;
		for (std::size_t n = 1; n <= lines.size(); n++) {
			const bool marked = std::find(shown.marked.begin(), shown.marked.end(), static_cast<int>(n)) !=
					    shown.marked.end();
			if (!marked)
				unmarked[i].push_back(lines[n - 1]);
			else if (lines[n - 1] == "int main()")
				ADD_FAILURE() << "a line that the two share is marked: " << n;
			dispatch_marked = dispatch_marked || (marked && lines[n - 1] == pair[i].dispatch);
		}
		EXPECT_TRUE(dispatch_marked) << "the dispatch is not marked";
	}
	EXPECT_EQ(unmarked[0], unmarked[1]);
}

// The list of programs loads neither the terminal nor the runtime nor a
// program: only what the list itself is made of.
TEST_P(Page, ListLoadsTheListAlone)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown = drive(GetParam(), "index.html", json::array());
	ASSERT_EQ(shown.failure, "");
	for (const auto &file : shown.requested)
		EXPECT_TRUE(file == "index.html" || file == "style.css" || file == "app.js" || file == "disk.js" ||
			    file == "icon.svg")
			<< file;
}

// Opened from the disk, where browsers run no module, the page says that it
// must be served, and how.
TEST_P(Page, SaysToServeItWhenOpenedFromTheDisk)
{
	NEEDS(this_form().missing(GetParam()));
	const auto shown =
		drive(GetParam(), "file://" + (browser::page() / "index.html").string() + "?program=calc_ladder",
		      json::array());
	ASSERT_EQ(shown.failure, "");
	EXPECT_NE(shown.notice.find("only from a web server"), std::string::npos) << shown.notice;
	EXPECT_NE(shown.notice.find("python3 -m http.server"), std::string::npos) << shown.notice;
	// Served, it says nothing of the kind.
	EXPECT_EQ(drive(GetParam(), "index.html", json::array()).notice, "");
}

// axe-core finds nothing wrong with the list, nor with a program's page,
// running or ended.
TEST_P(Page, PassesAnAccessibilityCheck)
{
	NEEDS(this_form().missing(GetParam()));
	const struct {
		std::string query;
		json steps;
	} pages[] = {
		{"index.html", json::parse(R"([{"axe": true}])")},
		{query(program("calc_switch")), json::parse(R"([{"source": true}, {"settled": true}, {"axe": true}])")},
		{query(program("pay_advice")), json::parse(R"([{"source": true}, {"ended": true}, {"axe": true}])")},
	};
	for (const auto &page : pages) {
		SCOPED_TRACE(page.query);
		const auto shown = drive(GetParam(), page.query, page.steps);
		ASSERT_EQ(shown.failure, "");
		EXPECT_EQ(shown.accessibility, std::vector<std::string>{});
	}
}

INSTANTIATE_TEST_SUITE_P(In, Page, testing::ValuesIn(browsers()), [](const auto &i) { return i.param; });

} // namespace
