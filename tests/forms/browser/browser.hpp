// SPDX-License-Identifier: MIT
// The programs' cases in the web page, in headless browsers, through the
// browsers' server (server.mjs), which the form starts once.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace browser {

// The page's folder, unpacked from the web build's zip.
std::filesystem::path page();

// What the page showed at the end of a case, as server.mjs answers it.
struct Shown {
	std::string screen;		  // the terminal's text, from its first line to the cursor's
	std::string red;		  // the text of its red cells: standard error
	std::string status;		  // the page's status line
	std::vector<std::string> errors;  // what the page logged as errors
	std::vector<std::string> outside; // what it asked for from elsewhere than its folder
};

// Reads the server's answer. Every field must be there, and no other: a
// renamed or missing field is an error, which names it. An answer that
// says what failed throws that.
Shown answer(const nlohmann::json &j);

// Runs `program` in the page in `browser` ("chromium" or "firefox") and
// takes `steps`, as server.mjs's run() takes them.
Shown drive(const std::string &browser, const std::string &program, const nlohmann::json &steps);

// `text`, written to a terminal from its first column, as the server reads
// what the terminal shows: a tab moves on to the next multiple of eight
// columns, writing nothing ("\x01" where a later cell is written), and a
// line ends with its last written cell.
std::string rendered(std::string_view text);

} // namespace browser
