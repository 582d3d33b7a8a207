// SPDX-License-Identifier: MIT
// Replays a terminal session that a document shows, so that a test can
// compare the screen with the document.
#pragma once

#include <string>
#include <string_view>

namespace replay {

// What the terminal showed: its text, with the terminal's "\r\n" read as
// "\n", and the exit status, -1 unless the program exited normally.
struct Screen {
	std::string text;
	int exit_code = -1;
};

// Which text of `transcript` the user typed is worked out from what the
// program writes over pipes given the answers so far. Those answers are
// then typed at `program` on a pseudo-terminal, each once its prompt shows
// (typing.hpp). A transcript that cannot show blanks at the end of a line
// (a manual page as groff renders it) is compared with a screen that
// leaves them out too.
Screen replay(const std::string &program, std::string_view transcript, bool blanks_at_line_end = true);

} // namespace replay
