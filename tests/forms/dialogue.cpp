// SPDX-License-Identifier: MIT
// Every case that the form runs (Form::cases()), each a test of its own:
// the program, given the case's input, writes exactly what the case says.
#include "form.hpp"
#include "needs.hpp"

#include <cctype>
#include <gtest/gtest.h>

namespace {

class Dialogue : public testing::TestWithParam<FormCase> {};

TEST_P(Dialogue, WritesExactly)
{
	const auto &[program, c, variant] = GetParam();
	NEEDS(this_form().missing(variant));
	this_form().expect(*program, *c, variant);
}

// The program's name, the case's and the variant's, with _ for blanks.
std::string name_of(const testing::TestParamInfo<FormCase> &info)
{
	const FormCase &r = info.param;
	std::string name = std::string(r.program->name) + "_" + r.c->name + (r.variant.empty() ? "" : "_" + r.variant);
	for (char &c : name)
		if (!std::isalnum(static_cast<unsigned char>(c)))
			c = '_';
	return name;
}

INSTANTIATE_TEST_SUITE_P(All, Dialogue, testing::ValuesIn(this_form().cases()), name_of);

} // namespace

void PrintTo(const FormCase &r, std::ostream *os) { *os << r.program->name << ' ' << r.c->name << ' ' << r.variant; }
