// SPDX-License-Identifier: MIT
// Replays a terminal session from its transcript (replay.hpp).
#include "replay.hpp"
#include "typing.hpp"

#include <utility>
#include <vector>

namespace replay {

namespace {

// What a screen shows of `raw`: the terminal's "\r\n" read as "\n", and
// where the transcript cannot show blanks at the end of a line, none there.
std::string screen_text(std::string_view raw, bool blanks_at_line_end)
{
	std::string text;
	for (std::size_t i = 0; i < raw.size(); i++) {
		if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
			continue;
		if (raw[i] == '\n' && !blanks_at_line_end)
			while (!text.empty() && text.back() == ' ')
				text.pop_back();
		text += raw[i];
	}
	return text;
}

// The answers that `transcript` shows typed, one after another. An answer
// starts where the transcript leaves what the program writes, given the
// answers before it and then the end of input, and runs to its line end.
// The search stops where the transcript, less its answers, is not what the
// program writes: the screen then shows where.
std::string answers_in(const std::string &program, std::string_view transcript, bool blanks_at_line_end)
{
	std::string typed;
	std::vector<std::pair<std::size_t, std::size_t>> answers; // where they stand in the transcript
	std::size_t done = 0;					  // the transcript before this is written or typed
	for (;;) {
		const std::string alone = screen_text(typing::run_joined(program, typed).out, blanks_at_line_end);
		std::string written;
		std::size_t from = 0;
		for (const auto &[at, length] : answers) {
			written += transcript.substr(from, at - from);
			from = at + length;
		}
		written += transcript.substr(from, done - from);
		if (!alone.starts_with(written))
			return typed;
		const std::size_t next = done + typing::common_prefix(std::string_view(alone).substr(written.size()),
								      transcript.substr(done));
		const std::size_t line_end = transcript.find('\n', next);
		if (next == transcript.size() || line_end == std::string_view::npos)
			return typed; // the rest is the program's own
		const auto answer = transcript.substr(next, line_end + 1 - next);
		typed += answer;
		answers.emplace_back(next, answer.size());
		done = next + answer.size();
	}
}

} // namespace

Screen replay(const std::string &program, std::string_view transcript, bool blanks_at_line_end)
{
	const typing::Plan plan = typing::plan(program, answers_in(program, transcript, blanks_at_line_end));
	const typing::Played played = typing::play(program, plan, proc::Conversation::Channel::Terminal);
	return {screen_text(played.seen, blanks_at_line_end), played.exit_code};
}

} // namespace replay
