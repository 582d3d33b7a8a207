// SPDX-License-Identifier: MIT
#include "dialogue.hpp"

#include "needs.hpp"

#include <cctype>

// GoogleTest finds this by argument-dependent lookup and shows it for a failing parameter instead
// of raw bytes.
void PrintTo(const FormCase &r, std::ostream *os) { *os << r.program->name << ' ' << r.c.name << ' ' << r.variant; }

std::vector<FormCase> form_cases(std::initializer_list<std::string_view> programs, const std::vector<Case> &cases)
{
	std::vector<FormCase> all;
	// Each entry copies its case but only points at its Program, which must outlive the tests.
	for (const auto name : programs)
		for (const auto &c : cases)
			for (const auto &variant : this_form().variants())
				all.push_back({&program(name), c, variant});
	return all;
}

std::string form_case_name(const testing::TestParamInfo<FormCase> &info)
{
	const FormCase &r = info.param;
	std::string name = std::string(r.program->name) + "_" + r.c.name + (r.variant.empty() ? "" : "_" + r.variant);
	// GoogleTest requires unique names of letters, digits and underscores, so cases differing only
	// in punctuation would collide. The cast keeps negative chars defined for isalnum.
	for (char &c : name)
		if (!std::isalnum(static_cast<unsigned char>(c)))
			c = '_';
	return name;
}

TEST_P(Dialogue, WritesExactly)
{
	const auto &[program, c, variant] = GetParam();
	NEEDS(this_form().missing(variant));
	this_form().expect(*program, c, variant);
}
