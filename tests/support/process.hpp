// SPDX-License-Identifier: MIT
// Runs a built program as its own process, the way its users meet it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace proc {

using namespace std::chrono_literals;

// Where one of the child's standard streams goes: a pipe to or from this
// process; nowhere (the descriptor closed); a file opened by its path (a
// directory, which cannot be read; /dev/null; /dev/full; a file, which is
// created); a new pseudo-terminal, which is then the child's controlling
// one, shared by every stream that goes to it; or, for standard error alone,
// wherever standard output goes.
struct Stream {
	enum class Kind { Pipe, Closed, File, Terminal, Output } kind = Kind::Pipe;
	std::string path; // for File
};
inline Stream file(std::string path) { return {Stream::Kind::File, std::move(path)}; }
inline const Stream closed{Stream::Kind::Closed, {}};
inline const Stream terminal{Stream::Kind::Terminal, {}};
inline const Stream with_output{Stream::Kind::Output, {}};

struct Options {
	std::vector<std::string> args; // argv[1..]
	std::vector<std::string> env;  // NAME=value to set, or NAME to unset, in this process's environment
	std::string directory;	       // where the program starts, if not here
	Stream input, output, errors;
	bool hold_stdin_open = false;	// keep a piped stdin open until the child ends
	long long file_size_limit = -1; // RLIMIT_FSIZE in bytes, SIGXFSZ ignored; -1: none
	std::chrono::milliseconds deadline = 20s;
};

struct Outcome {
	std::string out, err;
	int exit_code = -1; // -1 unless the child exited normally
	int signal = 0;	    // the signal that ended it, if any
	bool timed_out = false;
	std::chrono::nanoseconds wall{}; // from start to exit
};

// Writes `input` to the program's piped stdin and closes it, collects what
// it writes to piped stdout and stderr, and kills the program if it is
// still running at the deadline. A program named without a slash is looked
// up in PATH. If the child cannot set up its streams or start the program,
// run() throws, naming the step that failed.
Outcome run(const std::string &program, std::string_view input, const Options &options = {});

} // namespace proc
