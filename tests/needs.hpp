// SPDX-License-Identifier: MIT
// A test that cannot run here, for want of a tool or of something that the
// platform lacks, skips itself and says why; in a build configured with
// REQUIRE_TEST_TOOLS, where everything should be there, it fails instead.
// Each skip is noted, with its reason, for the list that ends a test run.
#pragma once

#include "build.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

struct Tool {
	const char *name, *package, *path; // path: "" where it was not found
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

namespace needs {
// Why `t` cannot be used ("" if it can).
std::string missing(const Tool &t);
// The reasons that are not empty, joined by "; ".
std::string joined(std::initializer_list<std::string_view> reasons);
// Notes that the running test skips for `why`, for the list that ends the
// test run; `prefix` is what ctest puts before the test's name.
void note_skip(const std::string &why);
inline std::string prefix;
} // namespace needs

// Each argument says what keeps the running test from running, or is empty.
#define NEEDS(...)                                                                                                     \
	do {                                                                                                           \
		if (const std::string why = needs::joined({__VA_ARGS__}); !why.empty()) {                              \
			if (build::require_test_tools)                                                                 \
				FAIL() << why;                                                                         \
			needs::note_skip(why);                                                                         \
			GTEST_SKIP() << why;                                                                           \
		}                                                                                                      \
	} while (false)
