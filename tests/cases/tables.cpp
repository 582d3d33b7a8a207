// SPDX-License-Identifier: MIT
// Every table of cases (case.hpp).
#include "case.hpp"

#include <stdexcept>

namespace cases {

const std::vector<Table> &tables()
{
	// Built on the first call and kept until exit, so callers may keep the address of a case that
	// named() returns.
	static const std::vector<Table> all = {calc(), grade(), proverb(), payment()};
	return all;
}

const Case &named(std::string_view program, std::string_view name)
{
	// Tables are taken by reference, as a copy would leave the returned case dangling; of
	// duplicate names, the first wins.
	for (const auto &table : tables())
		for (const auto p : table.programs)
			if (p == program)
				for (const auto &c : table.cases)
					if (c.name == name)
						return c;
	throw std::invalid_argument("no case named \"" + std::string(name) + "\" for " + std::string(program));
}

} // namespace cases
