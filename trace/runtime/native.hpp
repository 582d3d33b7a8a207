// SPDX-License-Identifier: MIT
// The native form of the runtime, for the tracer's tests (WATCH_NATIVE):
// standard input read a line a read, as a terminal gives it, and each
// answer's record written as text, a line a step, to the file that
// WATCH_RECORD names.
#pragma once

#ifdef WATCH_NATIVE
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <ostream>
#include <unistd.h>

#include "record.hpp"

namespace watch {

// Writes the record of the answer numbered `answer` to `file` as text, as
// the reader takes it: a line for each step. A write that fails ends the
// run: a record cut short must not pass for one.
inline void dump_answer(std::ostream &file, u32 answer)
{
	const Record &r = watch_record;
	const auto text = [&file](const char *bytes, u32 length) {
		file.write(bytes, static_cast<std::streamsize>(length));
	};
	file << "answer " << answer << '\n';
	u32 c = 0;
	for (u32 s = 0; s < r.steps; s++) {
		const Step &step = r.step[s];
		const Site &site = r.sites[step.site];
		file << "  " << site.first_line;
		if (site.last_line != site.first_line)
			file << '-' << site.last_line;
		if (step.kind != Kind::reached)
			file << ' ' << word(step.kind);
		if (step.kind == Kind::case_taken)
			file << ' ' << r.sites[step.case_site].first_line;
		// The last step kept wrote up to the first step lost.
		const u32 out = s + 1 < r.steps ? r.step[s + 1].out : r.steps_lost ? r.lost_out : r.out;
		const u32 err = s + 1 < r.steps ? r.step[s + 1].err : r.steps_lost ? r.lost_err : r.err;
		if (out != step.out)
			file << " out+" << out - step.out;
		if (err != step.err)
			file << " err+" << err - step.err;
		for (; c < r.changes && r.change[c].step == s; c++) {
			const Change &change = r.change[c];
			file << (change.state == State::not_declared ? " gone" : "") << ' '
			     << r.variables[change.variable].name;
			if (change.state == State::not_set)
				file << " declared";
			else if (change.state == State::set) {
				file << " = ";
				text(r.text + change.text, change.length);
			}
		}
		file << '\n';
	}
	if (r.steps_lost) {
		file << "  and " << r.steps_lost << " steps more";
		if (r.out != r.lost_out)
			file << " out+" << r.out - r.lost_out;
		if (r.err != r.lost_err)
			file << " err+" << r.err - r.lost_err;
		file << '\n';
	}
	// The values where the program waits, or ends.
	file << "  values:";
	const u32 at = r.last_main_site;
	for (u32 i = 0; i < r.variable_count; i++) {
		const Value &v = r.value[i];
		file << (i ? "," : "") << ' ' << r.variables[i].name;
		if (!at || at - 1 < r.variables[i].first_site || at - 1 > r.variables[i].last_site)
			file << " not in scope";
		else if (v.state == State::set) {
			file << " = ";
			text(v.text, v.length);
		} else
			file << ' ' << word(v.state);
	}
	file << '\n';
	if (r.changes_lost)
		file << "  and " << r.changes_lost << " changes more\n";
	if (!file.flush())
		std::abort();
	watch_record.taken = 1;
}

// Standard input, a line a read, as a terminal gives it; before each read,
// and at the end (dump()), the answer's record goes to the file that
// WATCH_RECORD names.
class LineReader {
public:
	void dump() { dump_answer(record, answers++); }

	// Reads a line, or what of it comes before the end of input, within
	// `size` bytes, into `into`; answers how many.
	std::size_t read(char *into, std::size_t size)
	{
		dump();
		std::size_t n = 0;
		char c;
		while (n < size && byte(c)) {
			into[n++] = c;
			if (c == '\n')
				break;
		}
		return n;
	}

private:
	static bool byte(char &c)
	{
		for (;;) {
			const ssize_t n = ::read(0, &c, 1);
			if (n >= 0)
				return n == 1;
			if (errno != EINTR)
				return false;
		}
	}
	static const char *record_path()
	{
		const char *path = std::getenv("WATCH_RECORD");
		return path ? path : "/dev/null";
	}
	std::ofstream record{record_path()};
	u32 answers = 0;
};

} // namespace watch
#endif
