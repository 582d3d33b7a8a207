// SPDX-License-Identifier: MIT
// A program run to its end over pipes (process.hpp).
#include "process.hpp"
#include "spawn.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace proc {

using namespace detail;

// Feeds the child and drains both its outputs in one poll loop, so that neither side blocks for
// good on a full pipe. spawn() supplies the descriptors; -1 marks one absent or closed. The loop
// ends when both outputs close or the deadline passes, and reap() then waits under that same
// deadline.
Outcome run(const std::string &program, std::string_view input, const Options &options)
{
	const auto start = Clock::now();
	const auto until = start + options.deadline;
	const Child child = spawn(program, options);

	Outcome o;
	std::size_t sent = 0;
	int to_child = child.to_child;
	// A blocking write() of a large input could outlast the deadline.
	if (to_child >= 0 && fcntl(to_child, F_SETFL, O_NONBLOCK) != 0)
		fail("fcntl");
	// With no input the loop never polls for writing, so stdin must be closed here.
	if (to_child >= 0 && input.empty() && !options.hold_stdin_open) {
		close(to_child);
		to_child = -1;
	}
	int sources[2] = {child.from_child, child.errors};
	std::string *sinks[2] = {&o.out, &o.err};
	while ((sources[0] >= 0 || sources[1] >= 0) && Clock::now() < until) {
		// poll() skips negative descriptors, so closed streams and fully sent input report no
		// events.
		pollfd fds[3] = {{sources[0], POLLIN, 0},
				 {sources[1], POLLIN, 0},
				 {sent < input.size() ? to_child : -1, POLLOUT, 0}};
		if (poll(fds, 3, millis_left(until)) < 0 && errno != EINTR)
			fail("poll");
		for (int i = 0; i < 2; i++) {
			if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
				continue;
			char buf[65536];
			const ssize_t n = read(sources[i], buf, sizeof buf);
			if (n > 0) {
				sinks[i]->append(buf, static_cast<std::size_t>(n));
			} else if (n == 0 || errno != EINTR) {
				close(sources[i]);
				sources[i] = -1;
			}
		}
		if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
			const ssize_t n = write(to_child, input.data() + sent, input.size() - sent);
			if (n > 0)
				sent += static_cast<std::size_t>(n);
			else if (errno == EPIPE)
				sent = input.size(); // the child has stopped reading
			if (sent == input.size() && !options.hold_stdin_open) {
				close(to_child);
				to_child = -1;
			}
		}
	}
	// With its output closed, a child has all but ended; a child still
	// running at the deadline is killed.
	const Ending e = reap(child.pid, until);
	o.wall = Clock::now() - start;
	o.exit_code = e.exit_code;
	o.signal = e.signal;
	o.timed_out = e.timed_out;
	// After reap(), so that a held-open stdin gives no end of input while the child runs.
	close_all({sources[0], sources[1], to_child});
	return o;
}

} // namespace proc
