// SPDX-License-Identifier: MIT
// Installing, the manual pages and the Debian package, checked the way a user
// meets them: installed programs run, pages render, the package unpacks.
#include "needs.hpp"
#include "process.hpp"
#include "programs.hpp"
#include "transcripts.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char *const pages[] = {"calc_ladder.1.gz", "calc_switch.1.gz", "grade_report.1.gz", "proverb_reply.1.gz",
			     "pay_advice.1.gz"};

// A scratch folder that goes away with the test.
struct Scratch {
	fs::path path;
	Scratch()
	{
		std::string templ = (fs::temp_directory_path() / "install-test-XXXXXX").string();
		if (!mkdtemp(templ.data()))
			throw std::runtime_error("mkdtemp failed");
		path = templ;
	}
	~Scratch() { fs::remove_all(path); }
};

proc::Outcome tool(const std::string &program, std::vector<std::string> args)
{
	proc::Options options;
	options.args = std::move(args);
	options.deadline = 300s;
	return proc::run(program, "", options);
}

// Every program, page and document under `root`, and the installed
// programs work.
void expect_complete_tree(const fs::path &root)
{
	for (const auto &p : all_programs) {
		SCOPED_TRACE(p.name);
		const auto bin = root / "bin" / p.name;
		EXPECT_EQ(access(bin.c_str(), X_OK), 0) << bin;
	}
	for (const char *page : pages)
		EXPECT_TRUE(fs::exists(root / "share/man/man1" / page)) << page;
	EXPECT_EQ(fs::read_symlink(root / "share/man/man1/calc_switch.1.gz"), "calc_ladder.1.gz");
	for (const char *doc : {"copyright", "changelog.gz"})
		EXPECT_TRUE(fs::exists(root / "share/doc/console-dialogues" / doc)) << doc;

	auto o = proc::run((root / "bin/pay_advice").string(), "");
	EXPECT_EQ(o.out, "Use Credit Card");
	EXPECT_EQ(o.exit_code, 0);
	o = proc::run((root / "bin/calc_switch").string(), "7 2 5\n");
	EXPECT_NE(o.out.find("Ans Num1 % Num2 = 1"), std::string::npos) << o.out;
	o = proc::run((root / "bin/proverb_reply").string(), "9\n");
	EXPECT_EQ(o.out, "Enter a number from 1 to 9 : Handsome is as handsome does.\n");
}

TEST(Install, PutsProgramsAndPagesUnderThePrefix)
{
	Scratch prefix;
	const auto o = tool(CMAKE_PATH, {"--install", BUILD_DIR, "--strip", "--prefix", prefix.path.string()});
	ASSERT_EQ(o.exit_code, 0) << o.out << o.err;
	expect_complete_tree(prefix.path);
	// Installed as README.md says, stripped: no symbol table is left.
	for (const auto &p : all_programs) {
		const auto symbols = tool("readelf", {"--section-headers", (prefix.path / "bin" / p.name).string()});
		EXPECT_EQ(symbols.out.find(".symtab"), std::string::npos) << p.name;
	}
}

TEST(Install, ManualPagesRenderWithoutWarnings)
{
	// calc_switch.1 is a link to calc_ladder.1, made in the build tree.
	for (const char *page :
	     {"calc/calc_ladder.1", "grade/grade_report.1", "proverb/proverb_reply.1", "payment/pay_advice.1"}) {
		SCOPED_TRACE(page);
		const auto o = tool("groff", {"-t", "-man", "-ww", "-z", std::string(SOURCE_DIR) + "/" + page});
		EXPECT_EQ(o.exit_code, 0);
		EXPECT_EQ(o.err, "");
	}
}

// A reader copies what a manual page quotes, so no line may stretch the
// blanks of a quoted text to fill its width, however wide the terminal.
TEST(Install, ManualPagesKeepQuotedTextsWhole)
{
	for (const char *page :
	     {"calc/calc_ladder.1", "grade/grade_report.1", "proverb/proverb_reply.1", "payment/pay_advice.1"})
		for (const char *width : {"-rLL=78n", "-rLL=50n", "-rLL=120n"}) {
			SCOPED_TRACE(std::string(page) + " " + width);
			const auto o = tool("groff", {"-t", "-man", "-Tascii", "-P-c", "-P-b", "-P-u", width,
						      std::string(SOURCE_DIR) + "/" + page});
			ASSERT_EQ(o.exit_code, 0) << o.err;
			EXPECT_NE(o.out.find('"'), std::string::npos) << "no quoted text";
			EXPECT_EQ(transcripts::stretched_quotes(o.out), std::vector<std::string>{});
		}
}

// The Debian package that cpack makes from this build tree, unpacked.
struct Package {
	Scratch work;
	fs::path deb, root = work.path / "root";
	Package()
	{
		auto o = tool(CPACK_PATH, {"-G", "DEB", "--config", std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B",
					   work.path.string()});
		if (o.exit_code != 0)
			throw std::runtime_error("cpack failed: " + o.out + o.err);
		for (const auto &e : fs::directory_iterator(work.path))
			if (e.path().extension() == ".deb")
				deb = e.path();
		if (deb.empty())
			throw std::runtime_error("cpack made no .deb in " + work.path.string());
		o = tool("dpkg-deb", {"-x", deb.string(), root.string()});
		if (o.exit_code != 0)
			throw std::runtime_error("dpkg-deb -x failed: " + o.err);
	}
};

TEST(Install, DebianPackageHoldsEverything)
{
	NEEDS(PACKAGE_MISSING);
	const Package package;
	const auto o =
		tool("dpkg-deb", {"-f", package.deb.string(), "Package", "Maintainer", "Depends", "Description"});
	EXPECT_EQ(o.exit_code, 0);
	EXPECT_NE(o.out.find("Package: console-dialogues"), std::string::npos) << o.out;
	EXPECT_NE(o.out.find("Maintainer: "), std::string::npos) << o.out;
	EXPECT_NE(o.out.find(" calc_ladder and calc_switch"), std::string::npos) << o.out;
	if (!STATIC_PROGRAMS) { // then the package follows the system's runtimes
		EXPECT_NE(o.out.find("libstdc++6"), std::string::npos) << o.out;
	}
	expect_complete_tree(package.root / "usr");
}

// Every file in the package carries the release time, which is the latest
// changelog entry's when SOURCE_DATE_EPOCH is not set; the source tarball and
// the checksums lie beside the package, and the checksums hold.
TEST(Install, DebianPackageIsARelease)
{
	if (std::getenv("SOURCE_DATE_EPOCH"))
		GTEST_SKIP() << "SOURCE_DATE_EPOCH is set, so the release time is not the changelog's";
	NEEDS(PACKAGE_MISSING);
	const Package package;
	const auto stamp =
		tool("dpkg-parsechangelog", {"-l", std::string(SOURCE_DIR) + "/packaging/changelog", "-STimestamp"});
	ASSERT_EQ(stamp.exit_code, 0) << stamp.err;
	const auto release = std::stoll(stamp.out);
	for (const auto &e : fs::recursive_directory_iterator(package.root)) {
		struct stat st {};
		ASSERT_EQ(lstat(e.path().c_str(), &st), 0) << e.path();
		EXPECT_EQ(st.st_mtime, release) << e.path();
	}
	const auto folder = package.deb.parent_path();
	EXPECT_TRUE(fs::exists(folder / "console-dialogues-1.0.0.tar.gz"));
	const auto o = tool("sh", {"-c", "cd \"$0\" && sha256sum --check --strict SHA256SUMS", folder.string()});
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
	EXPECT_EQ(o.out, "console-dialogues-1.0.0.tar.gz: OK\n" + package.deb.filename().string() + ": OK\n");
}

#if LINT_PACKAGE
TEST(Install, DebianPackagePassesLintian)
{
	NEEDS(PACKAGE_MISSING, LINTIAN_MISSING);
	const Package package;
	// Every tag counts, down to the pedantic and experimental ones.
	const auto o = tool("lintian", {"--pedantic", "--display-info", "--display-experimental", "--fail-on",
					"error,warning,info,pedantic,experimental", package.deb.string()});
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
	EXPECT_EQ(o.out, "");
}

TEST(Install, PackagedProgramsPassHardeningCheck)
{
	NEEDS(PACKAGE_MISSING, HARDENING_CHECK_MISSING);
	const Package package;
	// Control-flow protection cannot show here: the C start files that every
	// program is linked with carry no IBT or SHSTK note.
	std::vector<std::string> args = {"--nocfprotection"};
	for (const auto &p : all_programs)
		args.push_back((package.root / "usr/bin" / p.name).string());
	const auto o = tool("hardening-check", args);
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
}
#endif

} // namespace
