// SPDX-License-Identifier: MIT
// The native form of the runtime, for the tracer's tests (WATCH_NATIVE):
// standard input read a line a read, as a terminal gives it, and each
// answer's record written as text, a line a step, to the file that
// WATCH_RECORD names.
#pragma once

#ifdef WATCH_NATIVE
#include <cstdio>
#include <cstdlib>
#include <streambuf>
#include <unistd.h>

#include "record.hpp"

namespace watch {

// Writes the answer's record as text, as the reader takes it, for the
// tracer's tests: a line for each step.
inline void dump_answer()
{
	static std::FILE *file = nullptr;
	static u32 answer = 0;
	if (!file) {
		const char *path = std::getenv("WATCH_RECORD");
		file = std::fopen(path ? path : "/dev/null", "w");
		if (!file)
			std::abort();
	}
	const Record &r = watch_record;
	std::fprintf(file, "answer %u\n", answer++);
	u32 c = 0;
	for (u32 s = 0; s < r.steps; s++) {
		const Step &step = r.step[s];
		const Site &site = r.sites[step.site];
		std::fprintf(file, "  %u", site.first_line);
		if (site.last_line != site.first_line)
			std::fprintf(file, "-%u", site.last_line);
		if (step.kind != Kind::reached)
			std::fprintf(file, " %s", word(step.kind));
		if (step.kind == Kind::case_taken)
			std::fprintf(file, " %u", r.sites[step.case_site].first_line);
		const u32 out = s + 1 < r.steps ? r.step[s + 1].out : r.out;
		const u32 err = s + 1 < r.steps ? r.step[s + 1].err : r.err;
		if (out != step.out)
			std::fprintf(file, " out+%u", out - step.out);
		if (err != step.err)
			std::fprintf(file, " err+%u", err - step.err);
		for (; c < r.changes && r.change[c].step == s; c++) {
			const Change &change = r.change[c];
			std::fprintf(file, "%s %s", change.state == State::not_declared ? " gone" : "",
				     r.variables[change.variable].name);
			if (change.state == State::not_set)
				std::fprintf(file, " declared");
			else if (change.state == State::set)
				std::fprintf(file, " = %.*s", static_cast<int>(change.length), r.text + change.text);
		}
		std::fprintf(file, "\n");
	}
	if (r.steps_lost)
		std::fprintf(file, "  and %u steps more\n", r.steps_lost);
	// The values where the program waits, or ends.
	std::fprintf(file, "  values:");
	const u32 at = r.last_main_site;
	for (u32 i = 0; i < r.variable_count; i++) {
		const Value &v = r.value[i];
		std::fprintf(file, "%s %s", i ? "," : "", r.variables[i].name);
		if (!at || at - 1 < r.variables[i].first_site || at - 1 > r.variables[i].last_site)
			std::fprintf(file, " not in scope");
		else if (v.state == State::set)
			std::fprintf(file, " = %.*s", static_cast<int>(v.length), v.text);
		else
			std::fprintf(file, " %s", word(v.state));
	}
	std::fprintf(file, "\n");
	if (r.changes_lost)
		std::fprintf(file, "  and %u changes more\n", r.changes_lost);
	std::fflush(file);
	watch_record.taken = 1;
}

// Standard input, a line a read; the record is written before each.
class LineInput : public std::streambuf {
	char line[4096];

protected:
	int_type underflow() override
	{
		dump_answer();
		std::size_t n = 0;
		char c;
		while (n < sizeof line && ::read(0, &c, 1) == 1) {
			line[n++] = c;
			if (c == '\n')
				break;
		}
		setg(line, line, line + n);
		return n ? traits_type::to_int_type(line[0]) : traits_type::eof();
	}
};

} // namespace watch
#endif
