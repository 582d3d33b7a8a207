// SPDX-License-Identifier: MIT
// The tables of cases (tests/cases/) are those of this build's programs,
// each in one table: a program that add_program() declares and no table
// names would run no case in any form. The build form alone checks it, as
// every preset tests that form.
#include "case.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(Tables, NameEachProgramOfTheBuildOnce)
{
	std::map<std::string, int> tables_of;
	for (const auto &p : all_programs)
		tables_of[p.name] = 0;
	for (const auto &table : cases::tables())
		for (const auto name : table.programs) {
			const auto known = tables_of.find(std::string(name));
			if (known == tables_of.end())
				ADD_FAILURE()
					<< "a table of cases names " << name << ", which the build does not declare";
			else
				known->second++;
		}
	for (const auto &[name, count] : tables_of)
		EXPECT_EQ(count, 1) << name << " is in " << count
				    << " tables of cases: a program has one, in tests/cases/, listed in tables.cpp";
}

} // namespace
