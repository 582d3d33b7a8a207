// SPDX-License-Identifier: MIT
// A live conversation with a program, over pipes or on a pseudo-terminal:
// the test sends each line once the program shows what it should.
#pragma once

#include "process.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace proc {

// Standard error joins standard output, as a terminal shows them.
class Conversation {
public:
	enum class Channel { Pipes, Terminal };

	Conversation(const std::string &program, Channel channel);
	~Conversation();
	Conversation(const Conversation &) = delete;
	Conversation &operator=(const Conversation &) = delete;

	// Waits until `text` shows in the output after what earlier calls matched.
	bool expect(std::string_view text, std::chrono::milliseconds deadline = 10s);
	void send(std::string_view text);
	// Ends the input (over pipes) and waits for the program's exit code;
	// -1 if it did not exit normally before the deadline.
	int finish(std::chrono::milliseconds deadline = 10s);

	// All that the program has shown so far.
	const std::string &seen() const { return seen_; }

private:
	bool read_some(std::chrono::steady_clock::time_point until);

	pid_t pid_ = -1;
	int to_child_ = -1, from_child_ = -1;
	bool terminal_ = false;
	std::string seen_;
	std::size_t matched_ = 0;
};

} // namespace proc
