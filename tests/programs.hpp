// SPDX-License-Identifier: MIT
// The five programs, by name and built path.
#pragma once

#include <ostream>

struct Program {
	const char *name, *path;
};
inline void PrintTo(const Program &p, std::ostream *os) { *os << p.name; }

inline constexpr Program all_programs[] = {
	{"calc_ladder", CALC_LADDER_PATH},     {"calc_switch", CALC_SWITCH_PATH}, {"grade_report", GRADE_REPORT_PATH},
	{"proverb_reply", PROVERB_REPLY_PATH}, {"pay_advice", PAY_ADVICE_PATH},
};
