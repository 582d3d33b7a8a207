// The five programs, for tests that run every one of them.
#pragma once

struct Program {
	const char *name, *path;
};

inline constexpr Program all_programs[] = {
	{"calc_ladder", CALC_LADDER_PATH},   {"calc_switch", CALC_SWITCH_PATH}, {"grade_report", GRADE_REPORT_PATH},
	{"proverb_reply", PROVERB_REPLY_PATH}, {"pay_advice", PAY_ADVICE_PATH},
};
