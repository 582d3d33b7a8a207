// SPDX-License-Identifier: MIT
// A check of the manual pages as groff renders them.
#pragma once

#include <string>
#include <vector>

// The quoted texts ("...") of a rendered document that hold two blanks in a
// row, as a justified line stretches them; a line break and the indentation
// after it are no blanks of the text's own.
inline std::vector<std::string> stretched_quotes(const std::string &text)
{
	std::vector<std::string> stretched;
	for (std::size_t open = text.find('"'); open != std::string::npos;) {
		const std::size_t close = text.find('"', open + 1);
		if (close == std::string::npos)
			break;
		std::string quoted;
		for (std::size_t i = open + 1; i < close; i++) {
			if (text[i] == '\r')
				continue;
			quoted += text[i];
			if (text[i] == '\n')
				while (i + 1 < close && text[i + 1] == ' ')
					i++;
		}
		if (quoted.find("  ") != std::string::npos)
			stretched.push_back(quoted);
		open = text.find('"', close + 1);
	}
	return stretched;
}
