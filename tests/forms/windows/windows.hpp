// SPDX-License-Identifier: MIT
// The Windows download, as the Windows build packs it, unpacked for the
// tests that read it, and wine, which runs what it holds.
#pragma once

#include "process.hpp"
#include "programs.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

// Why there is no Windows download to test, or "".
std::string missing_download();
// Why wine cannot run here, or "".
std::string missing_wine();

// The folder that the zip holds, unpacked.
std::filesystem::path download();
// The Windows program of a program of this build.
std::string exe(const Program &p);
// A text of the folder, with "\n" for its line ends.
std::string text(const std::string &name);

// Runs `args` (a Windows program and its arguments) under wine, in `where`
// if given.
proc::Outcome wine(const std::vector<std::string> &args, std::string_view input, const proc::Options &options = {},
		   const std::filesystem::path &where = {});
// Runs a cmd script of `where` in wine's cmd, there.
proc::Outcome cmd(const std::string &script, std::string_view input = "",
		  const std::filesystem::path &where = download());

} // namespace windows
