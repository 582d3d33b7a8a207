// SPDX-License-Identifier: MIT
// The web page's notices name the code of others that it holds: each file
// of its vendor/ folder (the terminal), runtime.js, which bundles the WASI
// runtime, the bundle of the page for the disk, which holds it too, and
// each archive and start file that the linker put into the programs, as
// their linker maps show it; and each licence they name has its text
// below.
#include "files.hpp"
#include "form.hpp"
#include "needs.hpp"
#include "notices.hpp"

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
	// runtime.js bundles the WASI runtime with the page's own code, and the
	// page for the disk bundles it with all of the page's own.
	held.insert("runtime.js");
	held.insert("disk/page.js");
	// A map's lines name what went in as /usr/lib/.../libc.a(member.o):(symbol)
	// or /usr/lib/.../crt1-command.o:(symbol).
	held.merge(linked_files(build::web_build_dir, [](const std::string &line) {
		const std::size_t at = line.find(" /usr/");
		return at == std::string::npos ? "" : line.substr(at + 1, line.find_first_of("(:", at) - at - 1);
	}));
	expect_notices(read_file(page / "THIRD-PARTY-NOTICES.txt"), "File ", held);
}

} // namespace
