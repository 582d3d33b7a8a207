// SPDX-License-Identifier: MIT
// Files as the tests use them: a whole file read, and a folder of a test's
// own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// The whole of a file, byte for byte; throws if it cannot be read.
inline std::string read_file(const std::filesystem::path &path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw std::runtime_error("cannot read " + path.string());
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// A new, empty folder of the test's own, which goes with all it holds
// when the test ends. A test that writes a file writes it here.
struct ScratchFolder {
	std::filesystem::path path;
	ScratchFolder()
	{
		std::string name = (std::filesystem::temp_directory_path() / "test-XXXXXX").string();
		if (!mkdtemp(name.data()))
			throw std::runtime_error("cannot make a scratch folder in " +
						 std::filesystem::temp_directory_path().string());
		path = name;
	}
	~ScratchFolder()
	{
		std::error_code ignored;
		std::filesystem::remove_all(path, ignored);
	}
	ScratchFolder(const ScratchFolder &) = delete;
	ScratchFolder &operator=(const ScratchFolder &) = delete;
};
