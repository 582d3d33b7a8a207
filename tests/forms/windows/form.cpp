// SPDX-License-Identifier: MIT
// The programs as the Windows zip holds them, run under wine: they write
// what the Linux programs write, but with "\r\n" for every line end, and
// take input whose lines end either way. The zip is the Windows build's
// (cmake --workflow --preset windows), which must hold every program of
// this build and be no older than their sources; it is unpacked once, and
// wine gets one scratch prefix, whose server stays up for all the tests.
#include "form.hpp"
#include "files.hpp"
#include "needs.hpp"
#include "text.hpp"
#include "windows.hpp"
#include "zip.hpp"

#include <stdexcept>
#include <unistd.h>

namespace windows {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const Zip &zip()
{
	static const Zip zip(build::windows_build_dir, build::windows_package, "windows");
	return zip;
}
fs::path wine_prefix() { return this_form().folder() / "prefix"; }

// Runs `program` of wine's with `args`, the Windows program and its
// arguments, in wine's scratch prefix. Wine maps Windows' shared user data at
// a fixed address, which a randomly placed mapping of its own process holds
// now and then: that start fails, silently, with status 1. Run with the
// address-space layout fixed (setarch -R, util-linux), every start finds the
// address free.
proc::Outcome run_wine(const std::string &program, const std::vector<std::string> &args, std::string_view input,
		       proc::Options options)
{
	options.env = {"WINEPREFIX=" + wine_prefix().string(), "WINEDEBUG=-all",
		       // No Mono or Gecko to install, and no display to open.
		       "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY", "WAYLAND_DISPLAY"};
	std::vector<std::string> command = {"-R", program};
	command.insert(command.end(), args.begin(), args.end());
	command.insert(command.end(), options.args.begin(), options.args.end());
	options.args = command;
	return proc::run("setarch", input, options);
}

// Runs a tool of wine's own (the server, wineboot), its output nowhere: the
// server and what wineboot starts stay up and hold on to what they were
// given. Returns its exit status.
int wine_tool(const std::string &program, const std::vector<std::string> &args)
{
	proc::Options options;
	options.output = proc::file("/dev/null");
	options.errors = proc::file("/dev/null");
	options.deadline = 300s;
	return run_wine(program, args, "", options).exit_code;
}

class Windows : public Form {
public:
	std::string name() const override { return "windows"; }
	std::string missing(const std::string &) const override
	{
		return needs::joined({missing_download(), missing_wine()});
	}
	std::string prepare() const override
	{
		if (auto why = missing_download(); !why.empty())
			return why;
		clean();
		zip().unpack(download().parent_path(), [](const Program &p) { return std::string(p.name) + ".exe"; });
		// The zip's checks need no wine; its programs do.
		if (!missing_wine().empty())
			return "";
		fs::create_directories(wine_prefix());
		// A server that stays up spares each program a start of its own,
		// which takes seconds; it goes when the form is cleaned, or when
		// no program has used it for ten minutes.
		for (const auto &[program, args] :
		     {std::pair{"wineserver64", std::vector<std::string>{"-p600"}},
		      std::pair{"wine64", std::vector<std::string>{"wineboot", "--init"}}})
			if (const int status = wine_tool(tool(program).path, args); status != 0)
				throw std::runtime_error(std::string(program) + " " + args.front() +
							 " failed, status " + std::to_string(status));
		return "";
	}
	void clean() const override
	{
		// Stops the server, if one runs.
		if (fs::exists(wine_prefix()) && missing_wine().empty())
			wine_tool(tool("wineserver64").path, {"-k"});
		Form::clean();
	}
	std::vector<std::string> variants() const override { return {"lf", "crlf"}; }
	proc::Outcome run_program(const Program &p, std::string_view input, const proc::Options &options,
				  const std::string &variant) const override
	{
		return wine({exe(p)}, variant == "crlf" ? crlf(input) : std::string(input), options);
	}
	std::string shown(std::string_view text) const override { return crlf(text); }
	bool posix_streams() const override { return false; }
};

} // namespace

std::string missing_download() { return zip().missing(); }

std::string missing_wine()
{
	return needs::joined({needs::missing(tool("wine64")), needs::missing(tool("wineserver64"))});
}

fs::path download() { return this_form().folder() / "download" / build::windows_package; }

std::string exe(const Program &p) { return (download() / p.name).string() + ".exe"; }

std::string text(const std::string &name)
{
	std::string lf;
	for (const char c : read_file(download() / name))
		if (c != '\r')
			lf += c;
	return lf;
}

proc::Outcome wine(const std::vector<std::string> &args, std::string_view input, const proc::Options &options,
		   const fs::path &where)
{
	if (!fs::exists(wine_prefix()))
		throw std::runtime_error("wine's prefix is not prepared: ctest prepares it (the test windows.prepare)");
	proc::Options o = options;
	o.directory = where.string();
	return run_wine(tool("wine64").path, args, input, o);
}

proc::Outcome cmd(const std::string &script, std::string_view input, const fs::path &where)
{
	return wine({"cmd", "/c", script}, input, {}, where);
}

} // namespace windows

const Form &this_form()
{
	static const windows::Windows form;
	return form;
}
