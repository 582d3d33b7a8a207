// SPDX-License-Identifier: MIT
// pay_advice's dialogue cases: it reads nothing.
#include "dialogue.hpp"

namespace {

const std::vector<Case> cases = {
	{"advises credit card and nothing else", "", "Use Credit Card"},
	{"ends without reading its input", "400 300\n", "Use Credit Card", "", 0, true},
};

INSTANTIATE_TEST_SUITE_P(payment, Dialogue, testing::ValuesIn(form_cases({"pay_advice"}, cases)), form_case_name);

} // namespace
