// SPDX-License-Identifier: MIT
// Replays a terminal session from its transcript (process.hpp).
#include "process.hpp"
#include "spawn.hpp"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <utility>

namespace proc {

using namespace detail;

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

std::size_t common_prefix(std::string_view a, std::string_view b)
{
	std::size_t n = 0;
	while (n < a.size() && n < b.size() && a[n] == b[n])
		n++;
	return n;
}

} // namespace

Screen replay(const std::string &program, std::string_view transcript, bool blanks_at_line_end,
	      std::chrono::milliseconds deadline)
{
	const auto until = Clock::now() + deadline;
	Options on_terminal;
	on_terminal.terminal = true;
	const Child child = spawn(program, on_terminal);
	const int terminal = child.to_child;
	if (fcntl(terminal, F_SETFL, O_NONBLOCK) != 0)
		fail("fcntl");

	Screen screen;
	std::string raw;
	std::optional<Ending> end;
	// Reads what the terminal holds. Reading its other side also delivers
	// what is still on its way there, so all that the program wrote before
	// it blocked or ended is read.
	const auto take = [&] {
		char buf[4096];
		for (ssize_t n; (n = read(terminal, buf, sizeof buf)) != 0;) {
			if (n > 0)
				raw.append(buf, static_cast<std::size_t>(n));
			else if (errno != EINTR)
				break; // nothing more for now, or the program has gone
		}
		screen.text = screen_text(raw, blanks_at_line_end);
	};
	// Waits until the screen shows `length` bytes, the program ends or the
	// deadline passes; false if the screen has left the transcript.
	const auto wait_for = [&](std::size_t length) {
		for (;;) {
			take();
			if (transcript.substr(0, screen.text.size()) != screen.text)
				return false;
			if (screen.text.size() >= length || end)
				return true;
			if (Clock::now() >= until)
				return false;
			if ((end = ended(child.pid)))
				continue; // one more look at the screen
			pollfd fd{terminal, POLLIN, 0};
			poll(&fd, 1, std::min(millis_left(until), 5));
		}
	};

	std::string typed;					  // the answers typed so far
	std::vector<std::pair<std::size_t, std::size_t>> answers; // where they stand in the transcript
	std::size_t done = 0;					  // the transcript before this is shown or typed
	bool off = false;
	for (;;) {
		// What the program writes before it waits for the next answer:
		// what it writes over pipes, given the answers so far and then the
		// end of input, as far as that agrees with the transcript. The
		// transcript so far, less the answers, must be the start of it.
		Options options;
		options.errors = with_output;
		options.deadline = std::max(std::chrono::milliseconds(millis_left(until)), 1ms);
		const std::string alone = screen_text(run(program, typed, options).out, blanks_at_line_end);
		std::string written;
		std::size_t from = 0;
		for (const auto &[at, length] : answers) {
			written += transcript.substr(from, at - from);
			from = at + length;
		}
		written += transcript.substr(from, done - from);
		if (!alone.starts_with(written)) {
			off = true;
			break;
		}
		const std::size_t next =
			done + common_prefix(std::string_view(alone).substr(written.size()), transcript.substr(done));
		const std::size_t line_end = transcript.find('\n', next);
		if (next == transcript.size() || line_end == std::string_view::npos)
			break; // the rest is the program's own
		// The answer is typed once its prompt is on the screen.
		if (!wait_for(next) || end) {
			off = !end;
			break;
		}
		const auto answer = transcript.substr(next, line_end + 1 - next);
		write_all(terminal, answer);
		typed += answer;
		answers.emplace_back(next, answer.size());
		done = next + answer.size();
	}
	if (!off)
		off = !wait_for(transcript.size());
	// Then the program must end, unless the replay has already failed.
	while (!off && !end && Clock::now() < until) {
		end = ended(child.pid);
		take();
		if (!end) {
			pollfd fd{terminal, POLLIN, 0};
			poll(&fd, 1, std::min(millis_left(until), 5));
		}
	}
	if (!end) {
		screen.timed_out = Clock::now() >= until;
		reap(child.pid, Clock::now()); // killed
	} else {
		take();
		screen.exit_code = end->exit_code;
	}
	close(terminal);
	return screen;
}

} // namespace proc
