// SPDX-License-Identifier: MIT
// The tools beyond the build's own that some tests need, each with the
// Debian package that brings it and where this build found it (build.hpp).
#pragma once

#include "build.hpp"

#include <stdexcept>
#include <string_view>

struct Tool {
	const char *name, *package;
	const char *path;    // "" where it was not found
	const char *missing; // why it cannot be used, or ""
};

inline constexpr Tool all_tools[] = {BUILD_TOOLS};

// The tool of that name (build.hpp); a name that is not one stops the
// compilation where it is used in a constant expression, and throws
// elsewhere.
constexpr const Tool &tool(std::string_view name)
{
	for (const auto &t : all_tools)
		if (name == t.name)
			return t;
	throw std::invalid_argument("no such tool");
}
