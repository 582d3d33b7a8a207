// SPDX-License-Identifier: MIT
// The Debian package that cpack makes of this build, for the debian form's
// tests.
#pragma once

#include "process.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace debian {

// The package's file, in its folder beside the source tarball and the
// checksums.
std::filesystem::path deb_file();
// The folder that the package is unpacked into.
std::filesystem::path unpacked_root();
// Runs one of Debian's tools, or cpack or a build, which may take minutes.
proc::Outcome run_tool(const std::string &program, std::vector<std::string> args,
		       std::chrono::milliseconds deadline = std::chrono::minutes(5));

} // namespace debian
