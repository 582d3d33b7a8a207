// SPDX-License-Identifier: MIT
// pay_advice's dialogue cases: it reads nothing.
#include "case.hpp"

namespace {

const std::vector<Case> table = {
	{"advises credit card and nothing else", "", "Use Credit Card"},
	{"ends without reading its input", "400 300\n", "Use Credit Card", "", 0, true},
};

} // namespace

Table cases::payment() { return {{"pay_advice"}, table}; }
