// SPDX-License-Identifier: MIT
// Text as the tests read and write it: its lines, and its line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines of `text`, each without its "\n"; a last line without one is
// a line too.
inline std::vector<std::string> lines_of(std::string_view text)
{
	std::vector<std::string> lines;
	while (!text.empty()) {
		const std::size_t end = text.find('\n');
		lines.emplace_back(text.substr(0, end));
		text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
	}
	return lines;
}

// `text` with "\r\n" for each "\n": as a terminal shows it, and as Windows
// writes it.
inline std::string crlf(std::string_view text)
{
	std::string shown;
	for (const char c : text)
		shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
	return shown;
}
