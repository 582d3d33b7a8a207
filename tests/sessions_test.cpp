// SPDX-License-Identifier: MIT
// The sample sessions of README.md and the examples of the manual pages,
// replayed on a terminal: each answer is typed when the program waits for
// it, and the screen must then show, byte for byte, what the document shows;
// and the downloads that the documents name.
#include "files.hpp"
#include "process.hpp"
#include "programs.hpp"
#include "replay.hpp"
#include "sessions.hpp"
#include "text.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

namespace fs = std::filesystem;

// The contents of README.md's code blocks fenced as "```console".
std::vector<std::string> console_blocks(const std::string &markdown)
{
	std::vector<std::string> blocks;
	std::string block;
	bool inside = false;
	for (const auto &line : lines_of(markdown)) {
		if (!inside && line == "```console") {
			inside = true;
			block.clear();
		} else if (inside && line == "```") {
			inside = false;
			blocks.push_back(block);
		} else if (inside) {
			block += line + "\n";
		}
	}
	return blocks;
}

// The session that the EXAMPLES section of a manual page shows, as groff
// renders it in plain text: from the first line that starts with "$ ", less
// that line's indentation.
std::string examples_of(const fs::path &page)
{
	proc::Options options;
	options.args = {"-t", "-man", "-Tascii", "-P-c", "-P-b", "-P-u", page.string()};
	const auto o = proc::run("groff", "", options);
	if (o.exit_code != 0)
		throw std::runtime_error("groff failed on " + page.string() + ": " + o.err);
	std::string text;
	bool examples = false;
	std::size_t indent = std::string::npos;
	for (const auto &line : lines_of(o.out)) {
		if (!line.empty() && line[0] != ' ') // a section heading
			examples = line == "EXAMPLES";
		else if (examples && indent == std::string::npos && line.find_first_not_of(' ') != std::string::npos &&
			 line.compare(line.find_first_not_of(' '), 2, "$ ") == 0)
			indent = line.find_first_not_of(' ');
		if (examples && indent != std::string::npos)
			text += line.substr(std::min(indent, line.size())) + "\n";
	}
	while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
		text.pop_back();
	return text;
}

// Replays every run of `session`, and notes which programs it showed.
void expect_replayed(const std::string &session, std::set<std::string> &shown, bool blanks_at_line_end = true)
{
	for (const auto &run : sessions::shell_runs(session)) {
		SCOPED_TRACE("$ " + run.command);
		const Program *program = program_run_by(run.command);
		ASSERT_NE(program, nullptr) << "not one of the programs";
		const auto screen = replay::replay(program->path, run.transcript, blanks_at_line_end);
		EXPECT_EQ(screen.text, run.transcript);
		EXPECT_EQ(screen.exit_code, 0); // every session shown ends normally
		shown.insert(program->name);
	}
}

TEST(Sessions, ReadmeShowsWhatTheProgramsWrite)
{
	std::set<std::string> shown;
	for (const auto &block : console_blocks(read_file(fs::path(build::source_dir) / "README.md")))
		expect_replayed(block, shown);
	// Each manual page's programs, one of them at least.
	for (const auto &page : manual_pages()) {
		bool any = false;
		for (const auto &p : all_programs)
			any = any || (p.manual == page && shown.count(p.name));
		EXPECT_TRUE(any) << "README.md shows none of the programs of " << page;
	}
}

TEST(Sessions, ManualPagesShowWhatTheProgramsWrite)
{
	for (const auto &page : manual_pages()) {
		SCOPED_TRACE(page);
		const std::string examples = examples_of(page);
		ASSERT_FALSE(examples.empty()) << "no examples";
		std::set<std::string> shown;
		expect_replayed(examples, shown, false);
		EXPECT_EQ(shown.size(), 1u);
	}
}

// The documents name the downloads of the version that is built: every
// name of an artifact in them, the project's name, a hyphen or an
// underscore and a version, carries this build's version.
TEST(Documents, NameTheVersionThatIsBuilt)
{
	const std::string name = build::project_name;
	for (const char *document : {"README.md", "RELEASING.md", "CONTRIBUTING.md", "bench/README.md"}) {
		SCOPED_TRACE(document);
		const std::string text = read_file(fs::path(build::source_dir) / document);
		for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
			const std::size_t start = at + name.size() + 1;
			if (start > text.size() || (text[start - 1] != '-' && text[start - 1] != '_'))
				continue;
			const std::size_t end = text.find_first_not_of("0123456789.", start);
			std::string version = text.substr(start, end - start);
			while (!version.empty() && version.back() == '.') // the end of a sentence
				version.pop_back();
			if (!version.empty() && std::isdigit(static_cast<unsigned char>(version[0]))) {
				EXPECT_EQ(version, build::version) << text.substr(at, end - at);
			}
		}
	}
}

// The parsers themselves, on sessions with every kind of run end.
TEST(Sessions, SplitsSessionsIntoTheirRuns)
{
	const auto runs = sessions::shell_runs("$ a\nout\n$ b x\nno line end$ c\n\nlast$\n");
	ASSERT_EQ(runs.size(), 3u);
	EXPECT_EQ(runs[0].command, "a");
	EXPECT_EQ(runs[0].transcript, "out\n");
	EXPECT_EQ(runs[1].command, "b x");
	EXPECT_EQ(runs[1].transcript, "no line end");
	EXPECT_EQ(runs[2].command, "c");
	EXPECT_EQ(runs[2].transcript, "\nlast");

	const auto cmd = sessions::cmd_sessions(
		"text\n    C:\\x>a.exe\n    out\n\n    C:\\x>b.exe\n\n    no end\n    C:\\x>\ntext\n", "C:\\x>");
	ASSERT_EQ(cmd.size(), 1u);
	ASSERT_EQ(cmd[0].size(), 2u);
	EXPECT_EQ(cmd[0][0].command, "a.exe");
	EXPECT_EQ(cmd[0][0].transcript, "out\n");
	EXPECT_EQ(cmd[0][1].command, "b.exe");
	EXPECT_EQ(cmd[0][1].transcript, "\nno end");
}

} // namespace
