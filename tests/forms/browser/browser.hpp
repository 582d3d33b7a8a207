// SPDX-License-Identifier: MIT
// The web page in headless browsers, driven as a person uses it, through
// the browsers' server (server.mjs), which the form starts once.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace browser {

// The page's folder, unpacked from the web build's zip.
std::filesystem::path page();

// What the page showed at the end of a run, as server.mjs answers it.
struct Shown {
	std::string screen;			  // the terminal's text, from its first line to the cursor's
	std::string red;			  // the text of its red cells: standard error
	std::string state;			  // what the page says it is doing
	std::string status;			  // its status line
	std::string text;			  // the text of its main part
	std::string focused;			  // the ID of the element that has the focus
	std::string accessible;			  // what a screen reader reads of the terminal
	std::string inline_script;		  // "ran" if a script written into the page ran
	std::string link;			  // the link to the run that the page offers
	std::string saved_name, saved_text;	  // what "Save transcript" saved
	std::string in_view;			  // "yes" if the line typed and the buttons are in the window
	std::string notice;			  // the notice above the list
	std::string source;			  // the text of the program's source
	std::vector<int> marked;		  // the numbers of its marked lines, from 1
	std::string highlighted;		  // "yes" if its tokens are set apart
	std::string pair_link;			  // the link to its pair
	std::string source_place;		  // "beside" or "below" the terminal
	std::vector<std::string> errors, outside; // what it logged as errors, and asked for elsewhere
	std::vector<std::string> requested;	  // what it asked for of its folder
	std::vector<std::string> accessibility;	  // what axe-core found wrong
	std::string failure;			  // what went wrong in driving it, if anything did
};

// Opens `query` (for instance "index.html?program=calc_ladder") in
// `browser` ("chromium" or "firefox") and takes `steps`, the steps that
// server.mjs's run() takes.
Shown drive(const std::string &browser, const std::string &query, const nlohmann::json &steps);

// `text`, written to a terminal from its first column, as the browser form
// reads what the terminal shows: a tab moves on to the next multiple of
// eight columns, writing nothing ("\x01" where a later cell is written), and
// a line ends with its last written cell.
std::string rendered(std::string_view text);

} // namespace browser
