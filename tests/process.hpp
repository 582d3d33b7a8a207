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
// created); or, for standard error alone, wherever standard output goes.
struct Stream {
	enum class Kind { Pipe, Closed, File, Output } kind = Kind::Pipe;
	std::string path; // for File
};
inline Stream file(std::string path) { return {Stream::Kind::File, std::move(path)}; }
inline const Stream closed{Stream::Kind::Closed, {}};
inline const Stream with_output{Stream::Kind::Output, {}};

struct Options {
	std::vector<std::string> args; // argv[1..]
	std::vector<std::string> env;  // NAME=value to set, or NAME to unset, in this process's environment
	std::string directory;	       // where the program starts, if not here
	Stream input, output, errors;
	// All three streams on a new pseudo-terminal, the child's controlling
	// one; the three above are then ignored.
	bool terminal = false;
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

// What a terminal showed of one run of a program: everything the program
// wrote and the terminal echoed of what was typed, with the terminal's
// "\r\n" read as "\n".
struct Screen {
	std::string text;
	int exit_code = -1; // -1 unless the program exited normally
	bool timed_out = false;
};

// Replays a terminal session from its transcript: runs `program` on a
// pseudo-terminal and types each answer that the transcript shows, up to
// and including its line end, once the screen shows all that comes before
// it: the prompt has then been written before the program got its answer.
// Which text of the transcript the user typed is worked out from what the
// program writes over pipes when given the answers typed so far. What the
// screen shows can be compared with the transcript. The replay stops early
// when the screen leaves the transcript. A transcript that cannot show
// blanks at the end of a line (a manual page as groff renders it) is
// compared with a screen that leaves them out too. (replay.cpp)
Screen replay(const std::string &program, std::string_view transcript, bool blanks_at_line_end = true,
	      std::chrono::milliseconds deadline = 10s);

// A live dialogue with a program over pipes or a pseudo-terminal, for checking
// that each prompt shows before the program waits for its answer. Standard
// error joins standard output.
class Dialogue {
public:
	enum class Channel { Pipes, Terminal };

	Dialogue(const std::string &program, Channel channel);
	~Dialogue();
	Dialogue(const Dialogue &) = delete;
	Dialogue &operator=(const Dialogue &) = delete;

	// Waits until `text` shows in the output after what earlier calls matched.
	bool expect(std::string_view text, std::chrono::milliseconds deadline = 10s);
	void send(std::string_view text);
	// Ends the input (over pipes) and waits for the program's exit code;
	// -1 if it did not exit normally before the deadline.
	int finish(std::chrono::milliseconds deadline = 10s);

	const std::string &transcript() const { return seen_; }

private:
	bool read_some(std::chrono::steady_clock::time_point until);

	pid_t pid_ = -1;
	int to_child_ = -1, from_child_ = -1;
	bool terminal_ = false;
	std::string seen_;
	std::size_t matched_ = 0;
};

} // namespace proc
