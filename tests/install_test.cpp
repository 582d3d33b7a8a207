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
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string tarball = PROJECT_NAME "-" VERSION ".tar.gz";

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
		// Each program has a page of its name: its own, or a link to the
		// one it shares.
		const auto page = root / "share/man/man1" / (std::string(p.name) + ".1.gz");
		const std::string shared = fs::path(p.manual).stem().string();
		if (shared == p.name)
			EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(page))) << page;
		else
			EXPECT_EQ(fs::read_symlink(page), shared + ".1.gz");
	}
	for (const char *doc : {"copyright", "changelog.gz"})
		EXPECT_TRUE(fs::exists(root / "share/doc" / PROJECT_NAME / doc)) << doc;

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
	// Installed as README.md says, stripped: no symbol table is left (read
	// off the ELF file where the programs are ELF files).
#ifdef __ELF__
	for (const auto &p : all_programs) {
		const auto symbols = tool("readelf", {"--section-headers", (prefix.path / "bin" / p.name).string()});
		EXPECT_EQ(symbols.out.find(".symtab"), std::string::npos) << p.name;
	}
#endif
}

TEST(Install, ManualPagesRenderWithoutWarnings)
{
	for (const auto &page : manual_pages()) {
		SCOPED_TRACE(page);
		const auto o = tool("groff", {"-t", "-man", "-ww", "-z", page});
		EXPECT_EQ(o.exit_code, 0);
		EXPECT_EQ(o.err, "");
	}
}

// A reader copies what a manual page quotes, so no line may stretch the
// blanks of a quoted text to fill its width, however wide the terminal.
TEST(Install, ManualPagesKeepQuotedTextsWhole)
{
	for (const auto &page : manual_pages())
		for (const char *width : {"-rLL=78n", "-rLL=50n", "-rLL=120n"}) {
			SCOPED_TRACE(testing::Message() << page << " " << width);
			const auto o = tool("groff", {"-t", "-man", "-Tascii", "-P-c", "-P-b", "-P-u", width, page});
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
	const auto o = tool("dpkg-deb",
			    {"-f", package.deb.string(), "Package", "Version", "Maintainer", "Depends", "Description"});
	EXPECT_EQ(o.exit_code, 0);
	EXPECT_NE(o.out.find("Package: " PROJECT_NAME "\n"), std::string::npos) << o.out;
	EXPECT_NE(o.out.find("Version: " VERSION "\n"), std::string::npos) << o.out;
	EXPECT_NE(o.out.find("Maintainer: "), std::string::npos) << o.out;
	for (const auto &p : all_programs) {
		const std::string line = std::string(" ").append(p.name).append(": ");
		EXPECT_NE(o.out.find(line), std::string::npos) << p.name << "\n" << o.out;
	}
	// The package's changelog is the project's, whose latest entry is the
	// version that was built.
	const auto changelog = package.root / "usr/share/doc" / PROJECT_NAME / "changelog.gz";
	const auto latest = tool("sh", {"-c", "gzip -dc \"$0\" | head -n 1", changelog.string()});
	EXPECT_EQ(latest.out.rfind(PROJECT_NAME " (" VERSION ") ", 0), 0u) << latest.out;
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
	EXPECT_TRUE(fs::exists(folder / tarball));
	const auto o = tool("sh", {"-c", "cd \"$0\" && sha256sum --check --strict SHA256SUMS", folder.string()});
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
	EXPECT_EQ(o.out, tarball + ": OK\n" + package.deb.filename().string() + ": OK\n");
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
