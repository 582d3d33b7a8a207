// SPDX-License-Identifier: MIT
// The Windows build's programs, run under wine, must write what this build's
// programs write, byte for byte, but with "\r\n" for every line end on
// standard output and standard error; what is fed in may end its lines
// either way. Also: each .exe needs nothing beyond what Windows itself has.
#include "needs.hpp"
#include "process.hpp"
#include "programs.hpp"
#include "transcripts.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string crlf(const std::string &text)
{
	std::string out;
	for (const char c : text)
		c == '\n' ? out += "\r\n" : out += c;
	return out;
}

// The .exe of a program: in the Windows build, at the same place under it.
std::string exe(const Program &p)
{
	return (fs::path(WINDOWS_BUILD_DIR) / fs::path(p.path).parent_path().filename() / p.name).string() + ".exe";
}

// wine and a scratch prefix for the whole run: starting wine in a new prefix
// takes seconds, each program afterwards a fraction of one.
class Wine : public testing::Environment {
public:
	static inline std::string wine, missing;

	void SetUp() override
	{
		wine = WINE_PATH;
		if (wine.empty())
			missing = "wine is not installed (Debian: wine64)";
		for (const auto &p : all_programs)
			if (access(exe(p).c_str(), X_OK) != 0)
				missing = needs::joined(
					{missing, exe(p) + " is not built (cmake --workflow --preset windows)"});
		if (!missing.empty())
			return;
		std::string dir = (fs::temp_directory_path() / "wine-XXXXXX").string();
		if (!mkdtemp(dir.data())) {
			missing = "no scratch directory for the wine prefix";
			return;
		}
		prefix_ = dir;
		setenv("WINEPREFIX", prefix_.c_str(), 1);
		setenv("WINEDEBUG", "-all", 1);
		setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1); // no Mono or Gecko to install
		unsetenv("DISPLAY");
		unsetenv("WAYLAND_DISPLAY");
		// A wine server that stays up between the programs spares each
		// of them a start of its own, which takes seconds.
		for (const char *name : {"wineserver64", "wineserver"})
			if (const auto path = fs::path(wine).parent_path() / name; access(path.c_str(), X_OK) == 0) {
				server_ = path.string();
				break;
			}
		if (server_.empty())
			server_ = "wineserver";
		// The server and the programs that wineboot starts stay up and
		// hold on to their standard output and error, so those go nowhere.
		proc::Options options;
		options.output = proc::Output::Null;
		options.discard_errors = true;
		options.args = {"-p"};
		if (proc::run(server_, "", options).exit_code != 0)
			missing = "the wine server (" + server_ + " -p) did not start";
		options.args = {"wineboot", "--init"};
		options.deadline = 300s;
		if (missing.empty() && proc::run(wine, "", options).exit_code != 0)
			missing = "wine could not set up its prefix (wineboot --init)";
	}

	void TearDown() override
	{
		if (prefix_.empty())
			return;
		proc::Options options;
		options.output = proc::Output::Null;
		options.discard_errors = true;
		options.args = {"-k"};
		options.deadline = 60s;
		proc::run(server_, "", options);
		std::error_code ignored;
		fs::remove_all(prefix_, ignored);
	}

private:
	std::string prefix_, server_;
};

const auto *const wine_env = testing::AddGlobalTestEnvironment(new Wine);

struct Case {
	const char *name;
	const Program &program;
	std::string input; // with "\n" line ends; fed to Windows both ways
};
void PrintTo(const Case &c, std::ostream *os) { *os << c.program.name << ' ' << c.name; }

const Program &calc_ladder = all_programs[0], &calc_switch = all_programs[1], &grade_report = all_programs[2],
	      &proverb_reply = all_programs[3], &pay_advice = all_programs[4];

const Case cases[] = {
	{"worked example", calc_ladder, "7\n2\n4\n1\n1\n6\n"},
	{"worked example", calc_switch, "7\n2\n4\n1\n1\n6\n"},
	{"zero divisor", calc_ladder, "7\n0\n4\n7\n0\n5\n1\n1\n6\n"},
	{"zero divisor", calc_switch, "7\n0\n4\n7\n0\n5\n1\n1\n6\n"},
	{"bad numbers", calc_ladder, "x\n99999999999\n1\n1\n9\n1\n1\nz\n1\n1\n6\n"},
	{"bad numbers", calc_switch, "x\n99999999999\n1\n1\n9\n1\n1\nz\n1\n1\n6\n"},
	{"wrapping arithmetic", calc_switch, "2147483647 1 1 -2147483648 -1 4 -7 2 5 1 1 6\n"},
	{"end of input", calc_ladder, "7\n2\n"},
	{"end of input", calc_switch, "7\n2\n4\n"},
	{"answers typed ahead", calc_ladder, "7 2 4 1 1 6\n"},
	{"worked example", grade_report, "Alpha\nOmega\nS1234567\n85\n"},
	{"answers typed ahead", grade_report, "Alpha Omega S1234567 59\n"},
	{"names at their limits", grade_report, "abcdefghijklmnopqrs ABCDEFGHIJKLMNOPQRS 12345678 90\n"},
	{"name too long", grade_report, "abcdefghijklmnopqrst b c 1\n"},
	{"bad number", grade_report, "a b c x\n"},
	{"number out of range", grade_report, "a b c 2147483648\n"},
	{"end of input", grade_report, "Alpha\nOmega\n"},
	{"a proverb", proverb_reply, "1\n"},
	{"the other proverb", proverb_reply, "9\n"},
	{"no reply", proverb_reply, "2\n"},
	{"the reproach", proverb_reply, "5\n"},
	{"bad number", proverb_reply, "x\n"},
	{"end of input", proverb_reply, ""},
	{"advice", pay_advice, ""},
};

class UnderWine : public testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(UnderWine, WritesWhatLinuxWritesWithWindowsLineEnds)
{
	NEEDS(Wine::missing);
	const auto &[c, fed_crlf] = GetParam();
	const auto native = proc::run(c.program.path, c.input);
	ASSERT_FALSE(native.timed_out);
	proc::Options options;
	options.args = {exe(c.program)};
	options.deadline = 60s;
	const auto windows = proc::run(Wine::wine, fed_crlf ? crlf(c.input) : c.input, options);
	ASSERT_FALSE(windows.timed_out);
	EXPECT_EQ(windows.out, crlf(native.out));
	EXPECT_EQ(windows.err, crlf(native.err));
	EXPECT_EQ(windows.exit_code, native.exit_code);
}

INSTANTIATE_TEST_SUITE_P(All, UnderWine, testing::Combine(testing::ValuesIn(cases), testing::Bool()),
			 [](const auto &i) {
				 std::string name = std::string(std::get<0>(i.param).program.name) + "_" +
						    std::get<0>(i.param).name +
						    (std::get<1>(i.param) ? "_crlf" : "_lf");
				 for (char &ch : name)
					 if (!std::isalnum(static_cast<unsigned char>(ch)))
						 ch = '_';
				 return name;
			 });

// The zip, unpacked once for all the tests that read it.
class Unpacked : public testing::Test {
protected:
	static inline fs::path scratch, folder;
	static inline std::string missing;

	static void SetUpTestSuite()
	{
		const fs::path zip = fs::path(WINDOWS_BUILD_DIR) / "zip" / (std::string(PACKAGE) + ".zip");
		if (access(zip.c_str(), R_OK) != 0) {
			missing = zip.string() + " is not built (cmake --workflow --preset windows)";
			return;
		}
		std::string dir = (fs::temp_directory_path() / "zip-XXXXXX").string();
		if (!mkdtemp(dir.data()))
			throw std::runtime_error("no scratch directory for the zip");
		scratch = dir;
		proc::Options options;
		options.args = {"-E", "tar", "xf", zip.string()};
		options.directory = scratch.string();
		if (const auto o = proc::run(CMAKE_PATH, "", options); o.exit_code != 0)
			throw std::runtime_error("cannot unpack " + zip.string() + ": " + o.err);
		folder = scratch / PACKAGE;
	}
	static void TearDownTestSuite()
	{
		std::error_code ignored;
		if (!scratch.empty())
			fs::remove_all(scratch, ignored);
	}

	// Runs a cmd script of the unpacked folder, or of `where`, in wine's
	// cmd, there.
	static proc::Outcome cmd(const std::string &script, std::string_view input = "", const fs::path &where = folder)
	{
		proc::Options options;
		options.args = {"cmd", "/c", script};
		options.directory = where.string();
		options.deadline = 60s;
		return proc::run(Wine::wine, input, options);
	}

	// A text of the unpacked folder with "\n" for its line ends.
	static std::string text(const std::string &name)
	{
		std::string lf;
		for (const char c : transcripts::read_file(folder / name))
			if (c != '\r')
				lf += c;
		return lf;
	}
};

// What the batch that runs README.txt's commands writes after each.
const std::string run_ends = "::run ends::\r\n";

// Where README.txt and the manual pages show cmd at work.
const std::string cmd_prompt = std::string("C:\\") + PACKAGE + ">";

// A run that types its answers at the console: the program's name alone.
bool typed(const transcripts::Run &run)
{
	return run.command.size() > 4 && run.command.ends_with(".exe") &&
	       run.command.find_first_of(" <>|&") == std::string::npos;
}

// The native program of a Windows program, which writes the same bytes but
// for the line ends.
std::string native(const std::string &exe_name)
{
	for (const auto &p : all_programs)
		if (exe_name == std::string(p.name) + ".exe")
			return p.path;
	throw std::runtime_error(exe_name + " is not one of the programs");
}

TEST_F(Unpacked, HoldsTheProgramsAndTextsForWindows)
{
	NEEDS(missing);
	std::vector<std::string> names;
	for (const auto &e : fs::directory_iterator(folder))
		names.push_back(e.path().filename().string());
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names,
		  (std::vector<std::string>{"LICENSE.txt", "README.txt", "Start here.cmd", "THIRD-PARTY-NOTICES.txt",
					    "calc_ladder.exe", "calc_ladder.txt", "calc_switch.exe", "calc_switch.txt",
					    "grade_report.exe", "grade_report.txt", "pay_advice.exe", "pay_advice.txt",
					    "proverb_reply.exe", "proverb_reply.txt"}));
	// Notepad and cmd read them with Windows line ends: every "\n" comes
	// after a "\r", and no "\r" stands alone.
	for (const auto &name : names) {
		if (name.ends_with(".exe"))
			continue;
		SCOPED_TRACE(name);
		const std::string bytes = transcripts::read_file(folder / name);
		ASSERT_FALSE(bytes.empty());
		std::size_t lf = 0, crlf = 0, cr = 0;
		for (std::size_t i = 0; i < bytes.size(); i++) {
			lf += bytes[i] == '\n';
			cr += bytes[i] == '\r';
			crlf += bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
		}
		EXPECT_GT(lf, 0u);
		EXPECT_EQ(crlf, lf);
		EXPECT_EQ(cr, lf);
	}
	// The manual pages read as text files: no quoted text stretched, no
	// manual section marks, and no Unix commands.
	for (const char *name :
	     {"calc_ladder.txt", "calc_switch.txt", "grade_report.txt", "proverb_reply.txt", "pay_advice.txt"}) {
		SCOPED_TRACE(name);
		const std::string page = text(name);
		EXPECT_EQ(transcripts::stretched_quotes(page), std::vector<std::string>{});
		EXPECT_EQ(page.find("(1)"), std::string::npos);
		EXPECT_EQ(page.find("< ."), std::string::npos);
		EXPECT_EQ(page.find("Is a directory"), std::string::npos);
	}
	// The notices name what the static programs hold.
	const std::string notices = text("THIRD-PARTY-NOTICES.txt");
	for (const char *what : {"Zope Public License", "GCC RUNTIME LIBRARY EXCEPTION", "GNU GENERAL PUBLIC LICENSE"})
		EXPECT_NE(notices.find(what), std::string::npos) << what;
}

// The sessions typed at the console, in README.txt and the manual pages,
// replayed against the native programs; the Windows programs write the same
// but for the line ends, as the tests above show.
TEST_F(Unpacked, TypedSessionsShowWhatTheProgramsWrite)
{
	NEEDS(missing);
	std::size_t replayed = 0;
	for (const char *name :
	     {"README.txt", "calc_ladder.txt", "grade_report.txt", "proverb_reply.txt", "pay_advice.txt"}) {
		SCOPED_TRACE(name);
		const bool manual = std::string(name) != "README.txt"; // groff leaves out blanks at line ends
		for (const auto &session : transcripts::cmd_sessions(text(name), cmd_prompt))
			for (const auto &run : session) {
				if (!typed(run))
					continue;
				SCOPED_TRACE(run.command);
				const auto screen = proc::replay(native(run.command), run.transcript, !manual);
				EXPECT_EQ(screen.text, run.transcript);
				EXPECT_FALSE(screen.timed_out);
				EXPECT_EQ(screen.exit_code, 0); // every session shown ends normally
				replayed++;
			}
	}
	EXPECT_GE(replayed, 8u);
}

// The commands of README.txt that cmd itself takes part in (writing and
// listing a file of answers, the program reading it, the exit status), run
// by wine's cmd in the unpacked folder.
TEST_F(Unpacked, CmdCommandsInReadmeWriteWhatItShows)
{
	NEEDS(Wine::missing);
	NEEDS(missing);
	std::size_t checked = 0;
	for (const auto &session : transcripts::cmd_sessions(text("README.txt"), cmd_prompt)) {
		std::vector<transcripts::Run> runs;
		std::string batch = "@echo off\r\n";
		for (const auto &run : session) {
			if (typed(run))
				continue;
			runs.push_back(run);
			batch += run.command + "\r\necho " + run_ends;
		}
		if (runs.empty())
			continue;
		std::ofstream(folder / "session.cmd", std::ios::binary) << batch;
		const auto o = cmd("session.cmd");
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
		fs::remove(folder / "session.cmd");
	}
	EXPECT_GE(checked, 2u);
}

// What README.txt says of an answers file with a UTF-8 byte-order mark: the
// first answer is refused, the rest of its line dropped, and the answers
// after it read as usual. The Windows program reads it as the Linux one does.
TEST_F(Unpacked, AnswersWithAByteOrderMarkGoAsReadmeSays)
{
	NEEDS(Wine::missing);
	NEEDS(missing);
	EXPECT_NE(text("README.txt").find("\"Invalid Number\" for the first answer of a file"), std::string::npos);
	const std::string answers = "\xEF\xBB\xBF"
				    "7 2 4\r\n1 1 6\r\n";
	std::ofstream(folder / "bom.txt", std::ios::binary) << answers;
	std::ofstream(folder / "bom.cmd", std::ios::binary) << "@calc_ladder.exe < bom.txt\r\n";
	const auto o = cmd("bom.cmd");
	fs::remove(folder / "bom.txt");
	fs::remove(folder / "bom.cmd");
	ASSERT_FALSE(o.timed_out);
	const auto native = proc::run(calc_ladder.path, answers);
	EXPECT_EQ(o.out, crlf(native.out));
	EXPECT_TRUE(native.out.starts_with("\nEnter num1 : Invalid Number\nEnter num1 : Enter num2 : ")) << native.out;
	EXPECT_TRUE(native.out.ends_with("-- Good Bye --")) << native.out;
	EXPECT_EQ(o.exit_code, 0);
}

// "Start here.cmd" opened from inside the zip runs alone in a temporary
// folder: it must say to extract the zip first, and wait for a key, instead
// of opening a console where no program runs.
TEST_F(Unpacked, StartHereAloneSaysToExtractFirst)
{
	NEEDS(Wine::missing);
	NEEDS(missing);
	const fs::path alone = scratch / "alone";
	fs::create_directories(alone);
	fs::copy_file(folder / "Start here.cmd", alone / "Start here.cmd", fs::copy_options::overwrite_existing);
	const auto o = cmd("Start here.cmd", "\r\n", alone);
	ASSERT_FALSE(o.timed_out);
	EXPECT_NE(o.out.find("Extract the zip first"), std::string::npos) << o.out;
	EXPECT_NE(o.out.find("Press any key"), std::string::npos) << o.out;
	EXPECT_EQ(o.out.find("Type a program's name"), std::string::npos) << o.out;
	EXPECT_EQ(o.exit_code, 1);
}

// A double click on "Start here.cmd" leaves a console in the folder, where
// the programs run by name.
TEST_F(Unpacked, StartHereOpensAConsoleForThePrograms)
{
	NEEDS(Wine::missing);
	NEEDS(missing);
	const auto o = cmd("Start here.cmd", "pay_advice.exe\r\nexit\r\n");
	ASSERT_FALSE(o.timed_out);
	EXPECT_NE(o.out.find("Type a program's name and press Enter"), std::string::npos) << o.out;
	EXPECT_NE(o.out.find("Use Credit Card"), std::string::npos) << o.out;
	EXPECT_EQ(o.exit_code, 0);
}

// Linked statically, a program imports from Windows' own DLLs alone, so it
// runs on a machine with nothing installed; and it asks for the address
// space randomisation and non-executable data that Windows offers.
class Exe : public testing::TestWithParam<Program> {};

TEST_P(Exe, NeedsOnlyWindowsAndIsHardened)
{
	const std::string path = exe(GetParam());
	NEEDS(OBJDUMP_PATH[0] ? "" : "x86_64-w64-mingw32-objdump is not installed (Debian: binutils-mingw-w64-x86-64)",
	      access(path.c_str(), R_OK) == 0 ? "" : path + " is not built (cmake --workflow --preset windows)");
	proc::Options options;
	options.args = {"-p", path};
	const auto o = proc::run(OBJDUMP_PATH, "", options);
	ASSERT_EQ(o.exit_code, 0) << o.err;
	std::vector<std::string> dlls;
	for (std::size_t at = 0; (at = o.out.find("DLL Name: ", at)) != std::string::npos;) {
		at += 10;
		dlls.push_back(o.out.substr(at, o.out.find('\n', at) - at));
	}
	EXPECT_FALSE(dlls.empty()) << o.out;
	for (const auto &dll : dlls)
		EXPECT_TRUE(dll == "KERNEL32.dll" || dll == "msvcrt.dll" || dll == "ADVAPI32.dll") << dll;
	for (const char *flag : {"DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"})
		EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

// A string as the version resource holds it, in UTF-16LE.
std::string utf16(std::string_view ascii)
{
	std::string wide;
	for (const char c : ascii)
		wide += {c, '\0'};
	return wide;
}

// Explorer's Properties, Details, shows a program's version resource: its
// fixed version numbers and its strings must be the build's version and the
// program's own name; and its manifest asks for no more rights than the
// user's.
TEST_P(Exe, CarriesTheVersionAndAManifest)
{
	const std::string path = exe(GetParam());
	NEEDS(access(path.c_str(), R_OK) == 0 ? "" : path + " is not built (cmake --workflow --preset windows)");
	const std::string bytes = transcripts::read_file(path);
	// VS_FIXEDFILEINFO: its signature, its structure version, then the file
	// version as two 32-bit words, major.minor and patch.tweak.
	const std::size_t fixed = bytes.find("\xBD\x04\xEF\xFE");
	ASSERT_NE(fixed, std::string::npos) << "no version resource";
	ASSERT_LE(fixed + 16, bytes.size());
	const auto word = [&](std::size_t at) {
		return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
		       static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8U;
	};
	const std::string numbers = std::to_string(word(fixed + 10)) + "." + std::to_string(word(fixed + 8)) + "." +
				    std::to_string(word(fixed + 14));
	EXPECT_EQ(numbers, VERSION);
	for (const std::string &value :
	     {std::string(VERSION), std::string(GetParam().name) + ".exe", std::string("Console dialogues")})
		EXPECT_NE(bytes.find(utf16(value)), std::string::npos) << value;
	EXPECT_NE(bytes.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
	EXPECT_EQ(bytes.find("activeCodePage"), std::string::npos); // the console's code page stays the user's
}

INSTANTIATE_TEST_SUITE_P(All, Exe, testing::ValuesIn(all_programs),
			 [](const auto &p) { return std::string(p.param.name); });

} // namespace
