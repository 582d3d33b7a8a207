// SPDX-License-Identifier: MIT
// The Debian package as a user meets it, and as Debian judges it: what
// dpkg shows of it, what it holds, the release it is part of.
#include "debian.hpp"
#include "form.hpp"
#include "needs.hpp"
#include "text.hpp"
#include "tree.hpp"

#include <ctime>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using debian::deb_file;
using debian::run_tool;
using debian::unpacked_root;

TEST(Package, HoldsEverything)
{
	NEEDS(this_form().missing(""));
	const auto changelog = unpacked_root() / "usr/share/doc" / build::project_name / "changelog.gz";
	const auto o = run_tool(tool("dpkg-deb").path, {"-f", deb_file().string(), "Package", "Version", "Maintainer",
							"Depends", "Description"});
	EXPECT_EQ(o.exit_code, 0);
	EXPECT_NE(o.out.find("Package: " + std::string(build::project_name) + "\n"), std::string::npos) << o.out;
	EXPECT_NE(o.out.find("Version: " + std::string(build::version) + "\n"), std::string::npos) << o.out;
	// The maintainer is the one who signs the project's changelog.
	const auto signer = run_tool(
		"sh", {"-c", "gzip -dc \"$0\" | sed -n 's/^ -- \\(.*>\\)  .*/\\1/p' | head -n 1", changelog.string()});
	EXPECT_NE(signer.out, "");
	EXPECT_NE(o.out.find("Maintainer: " + signer.out), std::string::npos) << o.out;
	if (!build::static_programs) { // then the package follows the system's C++ runtime: GCC's or LLVM's
		EXPECT_TRUE(o.out.find("libstdc++6") != std::string::npos || o.out.find("libc++1") != std::string::npos)
			<< o.out;
	}
	// The package's changelog is the project's, whose latest entry is the
	// version that was built.
	const auto latest = run_tool("sh", {"-c", "gzip -dc \"$0\" | head -n 1", changelog.string()});
	EXPECT_EQ(latest.out.rfind(std::string(build::project_name) + " (" + build::version + ") ", 0), 0u)
		<< latest.out;
	expect_complete_tree(unpacked_root() / "usr");
}

// The description lists every program on a line of its own, each indented
// alike, so that Debian shows the list as it stands.
TEST(Package, DescriptionListsEveryProgramAlike)
{
	NEEDS(this_form().missing(""));
	const auto o = run_tool(tool("dpkg-deb").path, {"-f", deb_file().string(), "Description"});
	ASSERT_EQ(o.exit_code, 0) << o.err;
	std::vector<std::string> listed;
	for (const auto &line : lines_of(o.out))
		if (line.find(": ") != std::string::npos && line.rfind("Description", 0) != 0)
			listed.push_back(line);
	ASSERT_EQ(listed.size(), std::size(all_programs)) << o.out;
	for (std::size_t i = 0; i < listed.size(); i++)
		EXPECT_EQ(listed[i].rfind("   " + std::string(all_programs[i].name) + ": ", 0), 0u) << o.out;
}

// Every file in the package carries the release time: the latest changelog
// entry's, unless SOURCE_DATE_EPOCH set another when the build was
// configured. Beside the package lie the source tarball and a checksum file
// for each, which hold.
TEST(Package, IsARelease)
{
	NEEDS(this_form().missing(""));
	long long release = build::release_time;
	if (!build::release_time_from_environment) {
		const auto stamp =
			run_tool("dpkg-parsechangelog",
				 {"-l", std::string(build::source_dir) + "/packaging/changelog", "-STimestamp"});
		ASSERT_EQ(stamp.exit_code, 0) << stamp.err;
		release = std::stoll(stamp.out);
		EXPECT_EQ(release, build::release_time);
	}
	for (const auto &e : fs::recursive_directory_iterator(unpacked_root())) {
		struct stat st {};
		ASSERT_EQ(lstat(e.path().c_str(), &st), 0) << e.path();
		EXPECT_EQ(st.st_mtime, release) << e.path();
	}
	const auto folder = deb_file().parent_path();
	const std::string tarball = std::string(build::project_name) + "-" + build::version + ".tar.gz";
	EXPECT_TRUE(fs::exists(folder / tarball));
	const auto o = run_tool("sh", {"-c", "cd \"$0\" && sha256sum --check --strict *.sha256", folder.string()});
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
	EXPECT_EQ(o.out, tarball + ": OK\n" + deb_file().filename().string() + ": OK\n");
}

// Unpacked on a clock behind the release time, the source tarball's files
// are newer than what is built from them, and ninja never finishes: the
// release checks refuse such a release before they build anything.
TEST(Package, ReleaseAheadOfTheClockIsRefused)
{
	const fs::path scratch = this_form().folder() / "ahead";
	proc::Options options;
	options.args = {"-S",
			build::source_dir,
			"-B",
			scratch.string(),
			"-G",
			"Ninja",
			"-DRELEASE_CHECKS=ON",
			"-DBUILD_TESTING=OFF"};
	options.env = {"SOURCE_DATE_EPOCH=" + std::to_string(std::time(nullptr) + 3600)};
	options.deadline = 120s;
	const auto o = proc::run(build::cmake, "", options);
	fs::remove_all(scratch);
	EXPECT_NE(o.exit_code, 0);
	// CMake wraps its messages.
	std::istringstream words(o.err);
	std::string word, said;
	while (words >> word)
		said += word + " ";
	EXPECT_NE(said.find("is ahead of this machine's clock"), std::string::npos) << o.err;
}

#if BUILD_RELEASE_CHECKS
TEST(Package, PassesLintian)
{
	NEEDS(this_form().missing(""), needs::missing(tool("lintian")));
	// Every tag counts, down to the pedantic and experimental ones.
	const auto o =
		run_tool(tool("lintian").path, {"--pedantic", "--display-info", "--display-experimental", "--fail-on",
						"error,warning,info,pedantic,experimental", deb_file().string()});
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
	EXPECT_EQ(o.out, "");
}

TEST(Package, ProgramsPassHardeningCheck)
{
	NEEDS(this_form().missing(""), needs::missing(tool("hardening-check")));
	// Control-flow protection cannot show here: the C start files that every
	// program is linked with carry no IBT or SHSTK note.
	std::vector<std::string> args = {"--nocfprotection"};
	for (const auto &p : all_programs)
		args.push_back((unpacked_root() / "usr/bin" / p.name).string());
	const auto o = run_tool(tool("hardening-check").path, args);
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
}

// The source tarball beside the package configures and builds, unpacked
// where no git history is, as `make distcheck` would have it.
TEST(Package, SourceTarballBuilds)
{
	NEEDS(this_form().missing(""));
	const fs::path tarball =
		deb_file().parent_path() / (std::string(build::project_name) + "-" + build::version + ".tar.gz");
	const fs::path scratch = this_form().folder() / "distcheck";
	fs::remove_all(scratch);
	fs::create_directories(scratch);
	auto o = run_tool("tar", {"-xzf", tarball.string(), "-C", scratch.string()});
	ASSERT_EQ(o.exit_code, 0) << o.err;
	const fs::path top = scratch / (std::string(build::project_name) + "-" + build::version);
	o = run_tool(build::cmake,
		     {"-S", top.string(), "-B", (top / "build").string(), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
		      "-DBUILD_TESTING=OFF"},
		     600s);
	ASSERT_EQ(o.exit_code, 0) << o.out << o.err;
	o = run_tool(build::cmake, {"--build", (top / "build").string()}, 600s);
	EXPECT_EQ(o.exit_code, 0) << o.out << o.err;
	fs::remove_all(scratch);
}
#endif

} // namespace
