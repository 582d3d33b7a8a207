// SPDX-License-Identifier: MIT
// The Windows download as a Windows user meets it: the folder's files, its
// texts with Windows line ends, the sessions its documents show, the
// commands of README.txt as cmd runs them, and "Start here.cmd".
#include "files.hpp"
#include "form.hpp"
#include "justified.hpp"
#include "needs.hpp"
#include "notices.hpp"
#include "replay.hpp"
#include "sessions.hpp"
#include "text.hpp"
#include "windows.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using windows::download;
using windows::text;

// The program's manual page as the folder has it.
std::string manual_text(const Program &p) { return std::string(p.name) + ".txt"; }

// What the batch that runs README.txt's commands writes after each.
const std::string run_ends = "::run ends::\r\n";

// Where README.txt and the manual pages show cmd at work.
const std::string cmd_prompt = std::string("C:\\") + build::windows_package + ">";

// A run that types its answers at the console: the program's name alone.
bool typed(const sessions::CommandRun &run)
{
	return run.command.size() > 4 && run.command.ends_with(".exe") &&
	       run.command.find_first_of(" <>|&") == std::string::npos;
}

// A copy of the unpacked folder, of the test's own: the tests that write
// files run cmd there, not in the unpacked folder that others read.
struct CopiedFolder : ScratchFolder {
	CopiedFolder() { fs::copy(download(), path); }
};

TEST(Zip, HoldsTheProgramsAndTextsForWindows)
{
	NEEDS(windows::missing_download());
	std::vector<std::string> names;
	for (const auto &e : fs::directory_iterator(download()))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	std::vector<std::string> expected = {"LICENSE.txt", "README.txt", "Start here.cmd", "THIRD-PARTY-NOTICES.txt"};
	for (const auto &p : all_programs) {
		expected.push_back(std::string(p.name) + ".exe");
		expected.push_back(manual_text(p));
	}
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(names, expected);
	// Notepad and cmd read them with Windows line ends: every "\n" comes
	// after a "\r", and no "\r" stands alone.
	for (const auto &name : names) {
		if (name.ends_with(".exe"))
			continue;
		SCOPED_TRACE(name);
		const std::string bytes = read_file(download() / name);
		ASSERT_FALSE(bytes.empty());
		std::size_t lf = 0, crlf_ends = 0, cr = 0;
		for (std::size_t i = 0; i < bytes.size(); i++) {
			lf += bytes[i] == '\n';
			cr += bytes[i] == '\r';
			crlf_ends += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
		}
		EXPECT_GT(lf, 0u);
		EXPECT_EQ(crlf_ends, lf);
		EXPECT_EQ(cr, lf);
	}
	// The manual pages read as text files: no quoted text stretched, no
	// manual section marks, and no Unix commands.
	for (const auto &p : all_programs) {
		SCOPED_TRACE(p.name);
		const std::string page = text(manual_text(p));
		EXPECT_EQ(stretched_quotes(page), std::vector<std::string>{});
		EXPECT_EQ(page.find("(1)"), std::string::npos);
		EXPECT_EQ(page.find("< ."), std::string::npos);
		EXPECT_EQ(page.find("Is a directory"), std::string::npos);
	}
	// README.txt and the pages name the version that was built.
	const std::string readme = text("README.txt");
	EXPECT_NE(readme.substr(0, readme.find('\n'))
			  .find(std::string(build::project_title) + " " + build::version + " for Windows"),
		  std::string::npos);
	for (const auto &p : all_programs)
		EXPECT_NE(text(manual_text(p)).find(std::string(build::project_name) + " " + build::version),
			  std::string::npos)
			<< p.name;
	// README.txt tells of every program, by the name it is run by.
	for (const auto &p : all_programs)
		EXPECT_NE(readme.find("  " + std::string(p.name) + ".exe "), std::string::npos) << p.name;
}

// The notices open with a table of every file that the linker put into the
// programs, as their linker maps show it, each with its licences; and each
// licence named there has its full text below, under its name.
TEST(Zip, NoticesNameEveryFileThatWasLinked)
{
	NEEDS(windows::missing_download());
	// A map names an archive's member as /.../libname.a(member.o), and a
	// start file as LOAD /.../crt2.o.
	const std::set<std::string> linked = linked_files(build::windows_build_dir, [](const std::string &line) {
		if (line.starts_with("/") && line.find(".a(") != std::string::npos)
			return line.substr(0, line.find(".a(") + 2);
		if (line.starts_with("LOAD /") && line.ends_with(".o"))
			return line.substr(5);
		return std::string();
	});
	const std::string notices = text("THIRD-PARTY-NOTICES.txt");
	expect_notices(notices, "Linked from ", linked);
	for (const char *text : {"GCC RUNTIME LIBRARY EXCEPTION", "GNU GENERAL PUBLIC LICENSE", "Hewlett-Packard"})
		EXPECT_NE(notices.find(text), std::string::npos) << text;
}

// The sessions typed at the console, in README.txt and the manual pages,
// replayed against this build's programs, which the Windows programs match
// but for the line ends. Every document shows one at least, and README.txt
// shows a program of each manual page, as README.md does.
TEST(Zip, TypedSessionsShowWhatTheProgramsWrite)
{
	NEEDS(windows::missing_download());
	std::set<std::string> documents = {"README.txt"};
	for (const auto &p : all_programs)
		documents.insert(manual_text(p));
	for (const auto &name : documents) {
		SCOPED_TRACE(name);
		const bool manual = name != "README.txt"; // groff leaves out blanks at line ends
		std::set<std::string> shown;
		for (const auto &session : sessions::cmd_sessions(text(name), cmd_prompt))
			for (const auto &run : session) {
				if (!typed(run))
					continue;
				SCOPED_TRACE(run.command);
				const Program *p = program_run_by(run.command);
				ASSERT_NE(p, nullptr) << "not one of the programs";
				const auto screen = replay::replay(p->path, run.transcript, !manual);
				EXPECT_EQ(screen.text, run.transcript);
				EXPECT_EQ(screen.exit_code, 0); // every session shown ends normally
				shown.insert(p->manual);
			}
		EXPECT_FALSE(shown.empty()) << "no session typed at the console";
		if (!manual) {
			EXPECT_EQ(shown, manual_pages()) << "a manual page none of whose programs README.txt shows";
		}
	}
}

// The commands of README.txt that cmd itself takes part in (writing and
// listing a file of answers, the program reading it, the exit status), run
// by wine's cmd in the unpacked folder.
TEST(Zip, CmdCommandsInReadmeWriteWhatItShows)
{
	NEEDS(windows::missing_download(), windows::missing_wine());
	const CopiedFolder folder;
	std::size_t checked = 0;
	for (const auto &session : sessions::cmd_sessions(text("README.txt"), cmd_prompt)) {
		std::vector<sessions::CommandRun> runs;
		std::string batch = "@echo off\r\n";
		for (const auto &run : session) {
			if (typed(run))
				continue;
			runs.push_back(run);
			batch += run.command + "\r\necho " + run_ends;
		}
		if (runs.empty())
			continue;
		std::ofstream(folder.path / "session.cmd", std::ios::binary) << batch;
		const auto o = windows::cmd("session.cmd", "", folder.path);
		ASSERT_FALSE(o.timed_out);
		std::size_t at = 0;
		for (const auto &run : runs) {
			SCOPED_TRACE(run.command);
			const std::size_t end = o.out.find(run_ends, at);
			ASSERT_NE(end, std::string::npos) << o.out;
			EXPECT_EQ(o.out.substr(at, end - at), crlf(run.transcript));
			at = end + run_ends.size();
			checked++;
		}
	}
	EXPECT_GT(checked, 0u) << "no command of cmd's own in README.txt";
}

// What README.txt says of an answers file with a UTF-8 byte-order mark: the
// first answer is refused, the rest of its line dropped, and the answers
// after it read as usual. The Windows program reads it as the Linux one does.
TEST(Zip, AnswersWithAByteOrderMarkGoAsReadmeSays)
{
	NEEDS(windows::missing_download(), windows::missing_wine());
	const Program &p = program("calc_ladder");
	// A first answer that is not a number, and the rest of its line not
	// there: what README.txt says of it is the reply to it.
	const std::string refused = proc::run(p.path, "x\n1 1 6\n").out;
	const std::size_t reply = std::string(p.first_prompt).size();
	std::string said = "\"";
	said += refused.substr(reply, refused.find('\n', reply) - reply);
	said += "\" for the first answer of a file";
	EXPECT_NE(text("README.txt").find(said), std::string::npos) << said;
	const std::string answers = "\xEF\xBB\xBF"
				    "7 2 4\r\n1 1 6\r\n";
	const CopiedFolder folder;
	std::ofstream(folder.path / "bom.txt", std::ios::binary) << answers;
	std::ofstream(folder.path / "bom.cmd", std::ios::binary) << "@calc_ladder.exe < bom.txt\r\n";
	const auto o = windows::cmd("bom.cmd", "", folder.path);
	ASSERT_FALSE(o.timed_out);
	const auto native = proc::run(p.path, answers);
	EXPECT_EQ(o.out, crlf(native.out));
	EXPECT_EQ(native.out, refused);
	EXPECT_EQ(o.exit_code, 0);
}

// "Start here.cmd" opened from inside the zip runs alone in a temporary
// folder: it must say to extract the zip first, and wait for a key, instead
// of opening a console where no program runs. So must it where a program is
// missing.
TEST(Zip, StartHereAloneSaysToExtractFirst)
{
	NEEDS(windows::missing_download(), windows::missing_wine());
	const ScratchFolder scratch;
	const fs::path &alone = scratch.path;
	fs::copy_file(download() / "Start here.cmd", alone / "Start here.cmd");
	for (const bool some : {false, true}) {
		SCOPED_TRACE(some ? "all programs but the first" : "no program");
		for (const auto &p : all_programs) {
			const auto exe = fs::path(windows::exe(p));
			fs::remove(alone / exe.filename());
			if (some && &p != &all_programs[0])
				fs::copy_file(exe, alone / exe.filename());
		}
		const auto o = windows::cmd("Start here.cmd", "\r\n", alone);
		ASSERT_FALSE(o.timed_out);
		EXPECT_NE(o.out.find("Extract the zip first"), std::string::npos) << o.out;
		EXPECT_NE(o.out.find("Press any key"), std::string::npos) << o.out;
		EXPECT_EQ(o.out.find("Type a program's name"), std::string::npos) << o.out;
		EXPECT_EQ(o.exit_code, 1);
	}
}

// A double click on "Start here.cmd" leaves a console in the folder, where
// the programs run by name; it lists every one of them.
TEST(Zip, StartHereOpensAConsoleForThePrograms)
{
	NEEDS(windows::missing_download(), windows::missing_wine());
	const auto o = windows::cmd("Start here.cmd", "pay_advice.exe\r\nexit\r\n");
	ASSERT_FALSE(o.timed_out);
	EXPECT_NE(o.out.find("Type a program's name and press Enter"), std::string::npos) << o.out;
	for (const auto &p : all_programs)
		EXPECT_NE(o.out.find(std::string(p.name) + ".exe "), std::string::npos) << p.name;
	EXPECT_NE(o.out.find(crlf(proc::run(program("pay_advice").path, "").out)), std::string::npos) << o.out;
	EXPECT_EQ(o.exit_code, 0);
}

} // namespace
