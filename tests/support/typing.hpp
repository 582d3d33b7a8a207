// SPDX-License-Identifier: MIT
// A person typing a program's input at a terminal, in its usual line mode.
// Each line is typed once the program waits for it. By then the screen
// shows all that the program writes before that read. Runs of the program
// over pipes tell where it waits, and so what the screen should show. The
// prompts test, the replays of the documents' sessions and the browser
// tests all type by such a plan.
#pragma once

#include "conversation.hpp"
#include "process.hpp"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace typing {

// How many bytes `a` and `b` begin with alike.
std::size_t common_prefix(std::string_view a, std::string_view b);

// What `program` writes given `input` and then the end of input, standard
// error with standard output, in the order a terminal shows them.
proc::Outcome run_joined(const std::string &program, std::string_view input);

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

// What a live run that follows a plan showed.
struct Played {
	std::string seen;      // all that showed: on a terminal, with its line ends and echo
	std::size_t typed = 0; // how many of the plan's lines were typed
	int exit_code = -1;    // -1 unless the program exited normally
};

// Runs `program` over `channel` and types each line of `plan` once all that
// the program writes before it waits for that line has shown; then ends
// the input (over pipes) and waits for the end. A prompt that is left in a
// buffer while the program waits stops the typing there.
Played play(const std::string &program, const Plan &plan, proc::Conversation::Channel channel);

} // namespace typing
