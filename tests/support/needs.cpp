// SPDX-License-Identifier: MIT
// How a test that cannot run here skips or fails, and the note that each
// skip leaves for the list that ends the run (needs.hpp).
#include "needs.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace needs {

std::string missing(const Tool &t) { return t.missing; }

std::string joined(std::initializer_list<std::string_view> reasons)
{
	std::string all;
	for (const auto reason : reasons)
		if (!reason.empty())
			all.append(all.empty() ? "" : "; ").append(reason);
	return all;
}

void note_skip(const std::string &why)
{
	namespace fs = std::filesystem;
	// Outside a test, a form is being prepared (forms/main.cpp).
	const auto *info = testing::UnitTest::GetInstance()->current_test_info();
	const std::string test =
		prefix + (info ? std::string(info->test_suite_name()) + "." + info->name() : "prepare");
	// One note a test, named so that no two tests share one.
	std::string file;
	for (const char c : test)
		file += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' ? c : '-';
	const fs::path folder = fs::path(build::binary_dir) / "Testing" / "skipped";
	std::error_code ignored;
	fs::create_directories(folder, ignored);
	std::ofstream(folder / file) << test << '\n' << why << '\n';
}

} // namespace needs
