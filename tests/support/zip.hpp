// SPDX-License-Identifier: MIT
// The zip that another build of the programs makes (the Windows build, the
// web build), which a form of the programs unpacks for its tests.
#pragma once

#include "programs.hpp"

#include <filesystem>
#include <string>

class Zip {
public:
	// The zip <package>.zip in the folder zip/ of the build tree
	// `build_dir`, which `cmake --workflow --preset <preset>` makes from the
	// programs' sources and those of `packaging`.
	Zip(const std::filesystem::path &build_dir, const std::string &package, std::string preset,
	    std::filesystem::path packaging);
	// Why there is no zip to test here, or "".
	std::string missing() const;
	// Unpacks the zip into `folder`, once sure that it is no older than the
	// sources it is made from and that it holds every program of this
	// build, each where `file` says, relative to the folder that the zip
	// holds; otherwise throws, saying what to run. Returns that folder.
	std::filesystem::path unpack(const std::filesystem::path &folder, std::string (*file)(const Program &)) const;

private:
	std::filesystem::path path_, packaging_;
	std::string preset_;
};
