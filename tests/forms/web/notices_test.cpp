// SPDX-License-Identifier: MIT
// The web page's notices name the code of others that it holds: each file
// of its vendor/ folder (the terminal, the WASI runtime), and each archive
// and start file that the linker put into the programs, as their linker
// maps show it; and each licence they name has its text below.
#include "form.hpp"
#include "needs.hpp"
#include "notices.hpp"
#include "transcripts.hpp"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

TEST(Notices, NameEverythingThePageHolds)
{
	NEEDS(this_form().missing(""));
	const fs::path page = this_form().folder() / build::web_package;
	std::set<std::string> held;
	for (const auto &e : fs::recursive_directory_iterator(page / "vendor"))
		if (e.is_regular_file())
			held.insert(fs::relative(e.path(), page).string());
	EXPECT_FALSE(held.empty());
	// A map's lines name what went in as /usr/lib/.../libc.a(member.o):(symbol)
	// or /usr/lib/.../crt1-command.o:(symbol).
	for (const auto &p : all_programs) {
		const auto map = linker_map(build::web_build_dir, p);
		SCOPED_TRACE(map.string());
		std::istringstream lines(transcripts::read_file(map));
		std::size_t files = 0;
		for (std::string line; std::getline(lines, line);) {
			const std::size_t at = line.find(" /usr/");
			if (at == std::string::npos)
				continue;
			const std::string file = line.substr(at + 1, line.find_first_of("(:", at) - at - 1);
			held.insert(fs::path(file).filename().string());
			files++;
		}
		EXPECT_GT(files, 0u) << "the map names nothing linked";
	}
	expect_notices(transcripts::read_file(page / "THIRD-PARTY-NOTICES.txt"), "File ", held);
}

} // namespace
