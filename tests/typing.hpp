// SPDX-License-Identifier: MIT
// A person typing a program's input at a terminal in its usual line mode:
// each line once the program waits for it, with all that the program writes
// before that read on the screen. What the program writes before each read,
// and so what the screen should show, is worked out from its runs over
// pipes. The live dialogues on a pseudo-terminal and over pipes
// (prompts_test.cpp) and the web page in browsers follow such a plan.
#pragma once

#include "process.hpp"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace typing {

// What `program` writes given `input` and then the end of input, standard
// error with standard output, in the order a terminal shows them.
proc::Outcome written(const std::string &program, std::string_view input);

// The lines of `input` as a person types them, each with its line end; the
// last may have none, and is then handed over with Ctrl-D. A terminal's
// Enter gives a line feed: a carriage return is not typed.
std::vector<std::string> lines(std::string_view input);

struct Step {
	std::string line;    // what is typed
	std::size_t written; // how much of the program's output is written before it waits for the line
	std::string screen;  // what the screen shows then: output and the lines typed before, "\n" ends
};

struct Plan {
	std::vector<Step> steps; // no more once the program ends without the lines left
	std::string out;	 // all that the program writes, standard error with standard output
	int exit_code = -1;
	std::string screen; // what the screen shows at the end
};

// How `input` is typed at `program`, which runs once it is all typed and
// then the end of input given. Past the first `most` steps, the lines left
// are typed ahead, all at once, as a paste types them; each step planned
// runs the program three times on all the input before it.
Plan plan(const std::string &program, std::string_view input,
	  std::size_t most = std::numeric_limits<std::size_t>::max());

} // namespace typing
