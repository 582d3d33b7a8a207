// SPDX-License-Identifier: MIT
// How the test support starts a program and waits for its end: one way for
// every helper, over pipes or on a pseudo-terminal.
#pragma once

#include "process.hpp"

#include <optional>
#include <string_view>

namespace proc::detail {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char *what);
int millis_left(Clock::time_point until);
void write_all(int fd, std::string_view text);

// Where a child's standard streams go.
struct Streams {
	// All three on a new pseudo-terminal, the child's controlling one; the
	// rest is then ignored.
	bool terminal = false;
	Input input = Input::Pipe;
	Output output = Output::Pipe;
	std::string output_file;
	enum class Errors { Pipe, Output, Null } errors = Errors::Pipe;
	std::string directory;		// where the program starts, if not here
	long long file_size_limit = -1; // RLIMIT_FSIZE, SIGXFSZ ignored; -1: none
};

// A started child, and this process's ends of its streams (-1 where there
// is none). On a terminal, `to_child` and `from_child` are the same
// descriptor.
struct Child {
	pid_t pid = -1;
	int to_child = -1, from_child = -1, errors = -1;
};

// Starts `program` (looked up in PATH if it names no folder) with `args`.
// If the child cannot set up its streams or start the program, it ends
// with status 127 and spawn() throws, naming the step that failed.
Child spawn(const std::string &program, const std::vector<std::string> &args, const Streams &streams);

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
