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

// One case of one program in this test program's form, in one variant.
struct FormCase {
	const Program *program;
	Case c;
	std::string variant;
};
void PrintTo(const FormCase &r, std::ostream *os);

// Every case for each of `programs`, in each variant of this form.
std::vector<FormCase> form_cases(std::initializer_list<std::string_view> programs, const std::vector<Case> &cases);
// A test's name: the program's, the case's and the variant's, with _ for
// blanks.
std::string form_case_name(const testing::TestParamInfo<FormCase> &info);

class Dialogue : public testing::TestWithParam<FormCase> {};
