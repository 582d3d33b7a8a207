// SPDX-License-Identifier: MIT
// What an install holds under its prefix, whether cmake --install put it
// there or the Debian package did.
#pragma once

#include "programs.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Every program, manual page and document under the prefix `root`.
inline void expect_complete_tree(const std::filesystem::path &root)
{
	namespace fs = std::filesystem;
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
		EXPECT_TRUE(fs::exists(root / "share/doc" / build::project_name / doc)) << doc;
}
