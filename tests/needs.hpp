// SPDX-License-Identifier: MIT
// A test that needs more than the build's own tools skips itself where some
// of it is missing, saying what; in a build configured with
// REQUIRE_TEST_TOOLS, where every tool should be there, it fails instead.
#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>

namespace needs {
// The reasons that are not empty, joined by "; ".
inline std::string joined(std::initializer_list<std::string_view> reasons)
{
	std::string all;
	for (const auto reason : reasons)
		if (!reason.empty())
			all.append(all.empty() ? "" : "; ").append(reason);
	return all;
}
} // namespace needs

// Each argument says what keeps the running test from running, or is empty.
#define NEEDS(...)                                                                                                     \
	do {                                                                                                           \
		if (const std::string why = needs::joined({__VA_ARGS__}); !why.empty()) {                              \
			if (REQUIRE_TEST_TOOLS)                                                                        \
				FAIL() << why;                                                                         \
			GTEST_SKIP() << why;                                                                           \
		}                                                                                                      \
	} while (false)
