// SPDX-License-Identifier: MIT
#include "windows.hpp"

#include "needs.hpp"
#include "transcripts.hpp"

#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace windows {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Expects bare "\n" ends: "a\n" becomes "a\r\n", while a "\r" already in the text is kept as well.
std::string crlf(std::string_view text)
{
	std::string out;
	for (const char c : text)
		c == '\n' ? out += "\r\n" : out += c;
	return out;
}

const Download &Download::get()
{
	// Made at the first call; if the constructor throws, nothing is kept and the next call tries
	// again.
	static const Download download;
	return download;
}

Download::Download()
{
	const fs::path zip = fs::path(WINDOWS_BUILD_DIR) / "zip" / (std::string(PACKAGE) + ".zip");
	if (access(zip.c_str(), R_OK) != 0) {
		// An absent zip does not throw: scratch and folder stay empty, and callers find the reason
		// in missing.
		missing = zip.string() + " is not built (cmake --workflow --preset windows)";
		return;
	}
	std::string dir = (fs::temp_directory_path() / "zip-XXXXXX").string();
	if (!mkdtemp(dir.data()))
		throw std::runtime_error("no scratch directory for the zip");
	scratch = dir;
	proc::Options options;
	options.args = {"-E", "tar", "xf", zip.string()};
	options.directory = scratch.string();
	if (const auto o = proc::run(CMAKE_PATH, "", options); o.exit_code != 0)
		throw std::runtime_error("cannot unpack " + zip.string() + ": " + o.err);
	folder = scratch / PACKAGE;
}

Download::~Download()
{
	// With an error code to fill, remove_all does not throw a file system error out of the
	// destructor.
	std::error_code ignored;
	if (!scratch.empty())
		fs::remove_all(scratch, ignored);
}

std::string Download::text(const std::string &name) const
{
	std::string lf;
	for (const char c : transcripts::read_file(folder / name))
		if (c != '\r')
			lf += c;
	return lf;
}

proc::Outcome Wine::run(std::vector<std::string> args, std::string_view input, const fs::path &where)
{
	proc::Options options;
	options.args = std::move(args);
	options.directory = where.string();
	options.deadline = 60s;
	return proc::run(WINE_PATH, input, options);
}

proc::Outcome Wine::cmd(const std::string &script, std::string_view input, const fs::path &where)
{
	return run({"cmd", "/c", script}, input, where);
}

void Wine::SetUp()
{
	const std::string wine = WINE_PATH;
	missing =
		needs::joined({wine.empty() ? "wine is not installed (Debian: wine64)" : "", Download::get().missing});
	if (!missing.empty())
		return;
	std::string dir = (fs::temp_directory_path() / "wine-XXXXXX").string();
	if (!mkdtemp(dir.data())) {
		missing = "no scratch directory for the wine prefix";
		return;
	}
	// Set as soon as the folder exists, so that TearDown stops the server and removes the folder
	// even when a later step fails; left empty, it tells TearDown that there is nothing to undo.
	prefix_ = dir;
	// These change the test program's own environment, so they stay in force after SetUp, for the
	// tests and for TearDown, whose -k finds the server by WINEPREFIX.
	setenv("WINEPREFIX", prefix_.c_str(), 1);
	setenv("WINEDEBUG", "-all", 1);
	setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1); // no Mono or Gecko to install
	unsetenv("DISPLAY");
	unsetenv("WAYLAND_DISPLAY");
	// A wine server that stays up between the programs spares each of them
	// a start of its own, which takes seconds.
	for (const char *name : {"wineserver64", "wineserver"})
		if (const auto path = fs::path(wine).parent_path() / name; access(path.c_str(), X_OK) == 0) {
			server_ = path.string();
			break;
		}
	if (server_.empty())
		server_ = "wineserver";
	// The server and the programs that wineboot starts stay up and hold on
	// to their standard output and error, so those go nowhere.
	proc::Options options;
	options.output = proc::Output::Null;
	options.discard_errors = true;
	options.args = {"-p"};
	// Started before wineboot, which then joins this lasting server instead of starting one of its
	// own.
	if (proc::run(server_, "", options).exit_code != 0)
		missing = "the wine server (" + server_ + " -p) did not start";
	options.args = {"wineboot", "--init"};
	options.deadline = 300s;
	// Skipped if the server failed, so that missing keeps the first reason.
	if (missing.empty() && proc::run(wine, "", options).exit_code != 0)
		missing = "wine could not set up its prefix (wineboot --init)";
}

void Wine::TearDown()
{
	if (prefix_.empty())
		return;
	proc::Options options;
	options.output = proc::Output::Null;
	options.discard_errors = true;
	options.args = {"-k"};
	options.deadline = 60s;
	// The server goes first, as it and the programs it serves may still write to the prefix; its
	// exit status is not looked at, and the folder is removed even if -k fails.
	proc::run(server_, "", options);
	std::error_code ignored;
	fs::remove_all(prefix_, ignored);
}

} // namespace windows
