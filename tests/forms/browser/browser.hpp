// SPDX-License-Identifier: MIT
// The web page in headless browsers, driven as a person uses it, through
// the browsers' server (server.mjs), which the form starts once.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace browser {

// The page's folder, unpacked from the web build's zip.
std::filesystem::path page();

// What the page showed at the end of a run: the terminal's text from its
// first line to the cursor's (server.mjs says how cells are read), the text
// of its red cells, the page's state and status line, the text of its main
// part, the ID of the element that has the focus, and what a screen reader
// reads of the terminal; what it logged as
// errors and asked for outside its folder; and what went wrong in driving
// it, if anything did.
struct Shown {
	std::string screen, red, state, status, text, focused, accessible, errors, outside, failure;
};

// Opens `query` (for instance "index.html?program=calc_ladder") in
// `browser` ("chromium" or "firefox") and takes `steps`, a JSON array of the
// steps that server.mjs's run() takes.
Shown drive(const std::string &browser, const std::string &query, const std::string &steps);

// `text` as a JSON string.
std::string json(std::string_view text);

// `text`, written to a terminal from its first column, as the browser form
// reads what the terminal shows: a tab moves on to the next multiple of
// eight columns, writing nothing ("\x01" where a later cell is written), and
// a line ends with its last written cell.
std::string rendered(std::string_view text);

} // namespace browser
