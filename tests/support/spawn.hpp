// SPDX-License-Identifier: MIT
// How the test support starts a program and waits for its end: one way for
// every helper, over pipes or on a pseudo-terminal.
#pragma once

#include "process.hpp"

#include <initializer_list>
#include <optional>
#include <string_view>

namespace proc::detail {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char *what);
int millis_left(Clock::time_point until);
void write_all(int fd, std::string_view text);
// Closes each descriptor that is open (not -1).
void close_all(std::initializer_list<int> fds);

// A started child, and this process's ends of its piped streams (-1 where
// there is none). A stream on a terminal has its master for its end, which
// may then be both `to_child` and `from_child`.
struct Child {
	pid_t pid = -1;
	int to_child = -1, from_child = -1, errors = -1;
};

// Starts `program` (looked up in PATH if it names no folder) with the
// arguments, environment, folder and streams of `options`. If the child
// cannot set up its streams or start the program, it ends with status 127
// and spawn() throws, naming the step that failed.
Child spawn(const std::string &program, const Options &options);

struct Ending {
	int exit_code = -1; // -1 unless the child exited normally
	int signal = 0;	    // the signal that ended it, if any
	bool timed_out = false;
};

// How the child ended, if it has.
std::optional<Ending> ended(pid_t pid);
// Waits for the child to end; one still running at `until` is killed.
Ending reap(pid_t pid, Clock::time_point until);

} // namespace proc::detail
