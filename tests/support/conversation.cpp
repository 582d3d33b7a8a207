// SPDX-License-Identifier: MIT
// A live conversation with a program (conversation.hpp).
#include "conversation.hpp"
#include "spawn.hpp"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace proc {

using namespace detail;

Conversation::Conversation(const std::string &program, Channel channel) : terminal_(channel == Channel::Terminal)
{
	Options options;
	if (terminal_)
		options.input = options.output = terminal;
	options.errors = with_output;
	const Child child = spawn(program, options);
	pid_ = child.pid;
	to_child_ = child.to_child;
	from_child_ = child.from_child;
}

Conversation::~Conversation()
{
	try {
		if (pid_ > 0)
			reap(pid_, Clock::now()); // killed, if it still runs
	} catch (const std::exception &) {
		// Nothing to be done in a destructor: the child is gone or lost.
	}
	if (to_child_ >= 0 && to_child_ != from_child_)
		close(to_child_);
	if (from_child_ >= 0)
		close(from_child_);
}

bool Conversation::read_some(Clock::time_point until)
{
	if (from_child_ < 0)
		return false;
	pollfd fd{from_child_, POLLIN, 0};
	if (poll(&fd, 1, millis_left(until)) <= 0)
		return false;
	char buf[4096];
	const ssize_t n = read(from_child_, buf, sizeof buf);
	if (n <= 0) // EOF, or EIO from a terminal whose child has gone
		return n < 0 && errno == EINTR;
	seen_.append(buf, static_cast<std::size_t>(n));
	return true;
}

bool Conversation::expect(std::string_view text, std::chrono::milliseconds deadline)
{
	const auto until = Clock::now() + deadline;
	for (;;) {
		if (const auto at = seen_.find(text, matched_); at != std::string::npos) {
			matched_ = at + text.size();
			return true;
		}
		if (!read_some(until))
			return false;
	}
}

void Conversation::send(std::string_view text) { write_all(to_child_, text); }

int Conversation::finish(std::chrono::milliseconds deadline)
{
	const auto until = Clock::now() + deadline;
	if (!terminal_ && to_child_ >= 0) {
		close(to_child_);
		to_child_ = -1;
	}
	while (read_some(until)) {
	}
	const Ending e = reap(pid_, until);
	pid_ = -1;
	return e.exit_code;
}

} // namespace proc
