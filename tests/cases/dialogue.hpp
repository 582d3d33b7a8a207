// SPDX-License-Identifier: MIT
// The programs' dialogue cases, which every form runs: each program's table
// of them stands in a source of its own here.
#pragma once

#include "form.hpp"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One case of one program in this test program's form, fed one way.
struct Run {
	const Program *program;
	Case c;
	std::string feed;
};
void PrintTo(const Run &r, std::ostream *os);

// Every case for each of `programs`, fed in each way of this form.
std::vector<Run> runs(std::initializer_list<std::string_view> programs, const std::vector<Case> &cases);
// A run's name: the program's, the case's and the feed's, with _ for blanks.
std::string run_name(const testing::TestParamInfo<Run> &info);

class Dialogue : public testing::TestWithParam<Run> {};
