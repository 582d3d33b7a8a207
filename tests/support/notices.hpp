// SPDX-License-Identifier: MIT
// The notices that a download owes to the code of others that it holds: a
// table whose rows name a file, its component and its licences, in columns
// set apart by two blanks or more, and below it each licence's text under
// its name, underlined with "=".
#pragma once

#include "files.hpp"
#include "programs.hpp"
#include "text.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The files that the linker put into the programs of the build tree
// `build_dir`, another build of this one's programs at the same places, by
// file name, as their linker maps show them: `file_of` gives the path that
// a line of a map names, or "" for a line that names none.
inline std::set<std::string> linked_files(const std::filesystem::path &build_dir,
					  const std::function<std::string(const std::string &)> &file_of)
{
	namespace fs = std::filesystem;
	std::set<std::string> linked;
	for (const auto &p : all_programs) {
		const auto map = build_dir / fs::relative(fs::path(p.path).parent_path(), build::binary_dir) /
				 (std::string(p.name) + ".map");
		SCOPED_TRACE(map.string());
		std::size_t files = 0;
		for (const auto &line : lines_of(read_file(map)))
			if (const std::string file = file_of(line); !file.empty()) {
				linked.insert(fs::path(file).filename().string());
				files++;
			}
		EXPECT_GT(files, 0u) << "the map names nothing linked";
	}
	return linked;
}

// Checks that the table of `notices`, whose header row begins with
// `header`, names each of `files` in its first column, and that each
// licence of its third column has its text below.
inline void expect_notices(const std::string &notices, const std::string &header, const std::set<std::string> &files)
{
	const std::size_t start = notices.find("\n" + header);
	ASSERT_NE(start, std::string::npos) << notices.substr(0, 2000);
	const auto rows = lines_of(notices.substr(start + 1, notices.find("\n\n", start) - start));
	std::set<std::string> named, licences;
	// The first row is the header.
	for (std::size_t r = 1; r < rows.size() && !rows[r].empty(); r++) {
		const std::string &row = rows[r];
		std::vector<std::string> columns(1);
		for (std::size_t i = 0; i < row.size(); i++) {
			if (row.compare(i, 2, "  ") == 0) {
				i = row.find_first_not_of(' ', i) - 1;
				columns.emplace_back();
			} else {
				columns.back() += row[i];
			}
		}
		ASSERT_EQ(columns.size(), 3u) << row;
		named.insert(columns[0]);
		std::istringstream names(columns[2]);
		for (std::string name; std::getline(names >> std::ws, name, ',');)
			licences.insert(name);
	}
	for (const auto &file : files)
		EXPECT_EQ(named.count(file), 1u) << file << " is not in the notices' table";
	EXPECT_FALSE(licences.empty());
	for (const auto &name : licences)
		EXPECT_NE(notices.find("\n\n" + name + "\n" + std::string(name.size(), '=') + "\n"), std::string::npos)
			<< "no text for the licence " << name;
}
