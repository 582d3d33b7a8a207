// SPDX-License-Identifier: MIT
// A test that cannot run here skips itself and says why: a tool is
// missing, or the platform lacks something. With REQUIRE_TEST_TOOLS, where
// everything should be there, it fails instead. Each skip is noted, with
// its reason, for the list that ends a test run.
#pragma once

#include "build.hpp"
#include "tools.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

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
