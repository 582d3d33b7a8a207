// SPDX-License-Identifier: MIT
#include "dialogue.hpp"

#include "needs.hpp"

#include <cctype>

void PrintTo(const Run &r, std::ostream *os) { *os << r.program->name << ' ' << r.c.name << ' ' << r.feed; }

std::vector<Run> runs(std::initializer_list<std::string_view> programs, const std::vector<Case> &cases)
{
	std::vector<Run> all;
	for (const auto name : programs)
		for (const auto &c : cases)
			for (const auto &feed : this_form().feeds())
				all.push_back({&program(name), c, feed});
	return all;
}

std::string run_name(const testing::TestParamInfo<Run> &info)
{
	const Run &r = info.param;
	std::string name = std::string(r.program->name) + "_" + r.c.name + (r.feed.empty() ? "" : "_" + r.feed);
	for (char &c : name)
		if (!std::isalnum(static_cast<unsigned char>(c)))
			c = '_';
	return name;
}

TEST_P(Dialogue, WritesExactly)
{
	const auto &[program, c, feed] = GetParam();
	NEEDS(this_form().missing(feed));
	this_form().expect(*program, c, feed);
}
