// SPDX-License-Identifier: MIT
// The web build's zip is stale once any file that it is made from is newer,
// wherever in the tree that file is: its build's own dependency information
// says which files those are.
#include "form.hpp"
#include "needs.hpp"
#include "web_build.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path top = build::source_dir;

bool has(const std::vector<fs::path> &files, const fs::path &file)
{
	return std::find(files.begin(), files.end(), file) != files.end();
}

TEST(Zip, IsMadeFromEveryFileThatItsBuildReads)
{
	NEEDS(web_build::zip().missing());
	const auto sources = web_build::zip().sources();
	for (const char *file : {"CMakeLists.txt", "cmake/add_program.cmake", "LICENSE", "packaging/changelog",
				 "page/app.js", "page/source.py", "page/index.html.in"})
		EXPECT_TRUE(has(sources, top / file)) << file;
	for (const auto &p : all_programs)
		EXPECT_TRUE(has(sources, p.source)) << p.source;
	for (const auto &file : sources)
		EXPECT_FALSE(fs::relative(file, top).string().starts_with("build")) << file;
}

// As when the top CMakeLists.txt is touched after the web build.
TEST(Zip, IsStaleOnceTheTopCMakeListsIsNewer)
{
	NEEDS(web_build::zip().missing());
	const auto touched = fs::last_write_time(top / "CMakeLists.txt");
	EXPECT_TRUE(has(web_build::zip().newer_than(touched - 1s), top / "CMakeLists.txt"));
	EXPECT_FALSE(has(web_build::zip().newer_than(touched), top / "CMakeLists.txt"));
}

} // namespace
