// SPDX-License-Identifier: MIT
// The programs as the web page holds them, WebAssembly run under node with
// the page's own runtime, on standard streams as a native program has them
// (run.mjs). The page is the web build's (cmake --workflow --preset web),
// which must hold every program of this build and be no older than their
// sources; it is unpacked once from its zip. The browsers run the same
// cases through the page's terminal (the browser form).
#include "form.hpp"
#include "needs.hpp"
#include "web_build.hpp"

#include <fstream>

namespace {

namespace fs = std::filesystem;

using web_build::zip;

class Web : public Form {
public:
	std::string name() const override { return "web"; }
	std::string missing(const std::string &) const override
	{
		return needs::joined({zip().missing(), needs::missing(tool("node"))});
	}
	std::string prepare() const override
	{
		if (auto why = zip().missing(); !why.empty())
			return why;
		zip().unpack(folder(), web_build::program_file);
		// node takes the page's scripts for modules, as browsers do, through
		// a package.json above the page's folder.
		std::ofstream(folder() / "package.json") << "{\"type\": \"module\"}\n";
		return "";
	}
	proc::Outcome run_program(const Program &p, std::string_view input, const proc::Options &options,
				  const std::string &) const override
	{
		const fs::path page = folder() / build::web_package;
		proc::Options o = options;
		o.args = {(fs::path(build::source_dir) / "tests/forms/web/run.mjs").string(), page.string(),
			  (page / web_build::program_file(p)).string()};
		o.args.insert(o.args.end(), options.args.begin(), options.args.end());
		return proc::run(tool("node").path, input, o);
	}
	bool posix_streams() const override { return false; }
};

} // namespace

const Form &this_form()
{
	static const Web form;
	return form;
}
