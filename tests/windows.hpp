// SPDX-License-Identifier: MIT
// The Windows download, as the Windows build packs it, unpacked for the
// tests that read it, and wine, which runs what it holds.
#pragma once

#include "process.hpp"
#include "programs.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

// `text` with "\r\n" for each "\n".
std::string crlf(std::string_view text);

// The zip, unpacked once into a scratch folder that goes when the test
// program ends.
struct Download {
	std::filesystem::path scratch, folder; // folder: the one the zip holds
	std::string missing;		       // why there is none, or ""

	static const Download &get();
	// The Windows program of a program of this build.
	std::string exe(const Program &p) const { return (folder / p.name).string() + ".exe"; }
	// A text of the folder, with "\n" for its line ends.
	std::string text(const std::string &name) const;

	Download();
	~Download();
	Download(const Download &) = delete;
	Download &operator=(const Download &) = delete;
};

// wine and a scratch prefix for the whole test program: starting wine in a
// new prefix takes seconds, each program afterwards a fraction of one.
class Wine : public testing::Environment {
public:
	static inline std::string missing; // why wine cannot run, or ""

	// Runs `args` (a Windows program and its arguments) under wine, in
	// `where` if given.
	static proc::Outcome run(std::vector<std::string> args, std::string_view input,
				 const std::filesystem::path &where = {});
	// Runs a cmd script of `where` (by default the download's folder) in
	// wine's cmd, there.
	static proc::Outcome cmd(const std::string &script, std::string_view input = "",
				 const std::filesystem::path &where = Download::get().folder);

	void SetUp() override;
	void TearDown() override;

private:
	std::string prefix_, server_;
};

} // namespace windows
