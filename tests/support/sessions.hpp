// SPDX-License-Identifier: MIT
// Reads the terminal sessions that the documents show, so that tests can
// replay them against the programs.
#pragma once

#include "text.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace sessions {

// One run in a session: the command typed at the shell's prompt, and all
// that the terminal shows of the command's run.
struct CommandRun {
	std::string command, transcript;
};

// The runs of a session in a Unix shell whose prompt is "$". A run begins
// with "$ command" on a line of its own and ends where the next prompt
// stands: "$ " before the next command, or a "$" that ends the session. A
// run whose output ends without a line end has the prompt right behind it.
inline std::vector<CommandRun> shell_runs(const std::string &session)
{
	std::vector<CommandRun> runs;
	std::size_t at = 0;
	while (at < session.size()) {
		if (session.compare(at, 2, "$ ") != 0)
			throw std::runtime_error("no \"$ \" prompt where a run begins: " + session.substr(at, 40));
		const std::size_t line_end = session.find('\n', at);
		if (line_end == std::string::npos)
			throw std::runtime_error("a command that is never run: " + session.substr(at));
		CommandRun run{session.substr(at + 2, line_end - at - 2), ""};
		std::size_t prompt = line_end + 1;
		for (;; prompt++) {
			prompt = session.find('$', prompt);
			if (prompt == std::string::npos)
				throw std::runtime_error("no shell prompt after the run of " + run.command);
			if (session.compare(prompt, 2, "$ ") == 0 ||
			    session.compare(prompt, std::string::npos, "$\n") == 0)
				break;
		}
		run.transcript = session.substr(line_end + 1, prompt - line_end - 1);
		runs.push_back(run);
		at = session.compare(prompt, 2, "$ ") == 0 ? prompt : session.size();
	}
	return runs;
}

// The sessions in Windows' cmd that a text shows, with "\n" for its line
// ends: each is an indented block whose first line begins with `prompt`,
// and goes on as long as its lines are empty or indented as much. A run
// begins with a line "<prompt>command" and ends where the next prompt
// stands; cmd ends the run's output with a line end of its own before it.
inline std::vector<std::vector<CommandRun>> cmd_sessions(const std::string &text, const std::string &prompt)
{
	const std::vector<std::string> lines = lines_of(text);
	std::vector<std::vector<CommandRun>> found;
	for (std::size_t i = 0; i < lines.size(); i++) {
		const std::size_t indent = lines[i].find_first_not_of(' ');
		if (indent == std::string::npos || indent == 0 || lines[i].compare(indent, prompt.size(), prompt) != 0)
			continue;
		std::vector<CommandRun> runs;
		CommandRun *run = nullptr;
		for (; i < lines.size(); i++) {
			const std::string &line = lines[i];
			if (!line.empty() && line.compare(0, indent, std::string(indent, ' ')) != 0)
				break;
			const std::string shown = line.empty() ? line : line.substr(indent);
			if (shown.compare(0, prompt.size(), prompt) != 0) {
				if (!run)
					throw std::runtime_error("output before the first command: " + shown);
				run->transcript += shown + "\n";
				continue;
			}
			if (run) { // cmd's own line end before its prompt
				if (run->transcript.empty())
					throw std::runtime_error("no line end before the prompt after " + run->command);
				run->transcript.pop_back();
			}
			if (shown == prompt) { // the prompt that ends the session
				run = nullptr;
				break;
			}
			runs.push_back({shown.substr(prompt.size()), ""});
			run = &runs.back();
		}
		if (run)
			throw std::runtime_error("no prompt after the run of " + run->command);
		found.push_back(runs);
	}
	return found;
}

} // namespace sessions
