// SPDX-License-Identifier: MIT
// The zip that another build of the programs makes (the Windows build, the
// web build), which a form of the programs unpacks for its tests.
#pragma once

#include "programs.hpp"

#include <filesystem>
#include <string>
#include <vector>

class Zip {
public:
	// The zip <package>.zip in the folder zip/ of the build tree
	// `build_dir`, which `cmake --workflow --preset <preset>` makes.
	Zip(std::filesystem::path build_dir, const std::string &package, std::string preset);
	// Why there is no zip to test here, or "".
	std::string missing() const;
	// The files of this source tree that the zip is made from, as its
	// build's own dependency information has them: every input of the
	// build's default target, the headers that its compiler read, and the
	// files that its configuration read.
	std::vector<std::filesystem::path> sources() const;
	// Those of sources() that are newer than `made`.
	std::vector<std::filesystem::path> newer_than(std::filesystem::file_time_type made) const;
	// Unpacks the zip into `folder`, once sure that it is no older than the
	// files it is made from and that it holds every program of this
	// build, each where `file` says, relative to the folder that the zip
	// holds; otherwise throws, saying what to run. Returns that folder.
	std::filesystem::path unpack(const std::filesystem::path &folder, std::string (*file)(const Program &)) const;

private:
	std::filesystem::path build_dir_, path_;
	std::string preset_;
};
