// SPDX-License-Identifier: MIT
// The programs as the Debian package holds them: cpack makes the package of
// this build, as the package preset does, and dpkg-deb unpacks it.
#include "form.hpp"
#include "debian.hpp"
#include "needs.hpp"

#include <stdexcept>

namespace debian {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Drives cpack and dpkg-deb in prepare(), then serves the programs from the unpacked tree. Every
// path derives from this_form().folder(), so a later test process finds what the prepare run made
// without any state handed over.
class Debian : public NativeForm {
public:
	std::string name() const override { return "debian"; }
	std::string missing(const std::string &) const override
	{
		return needs::joined({needs::missing(tool("dpkg-deb")), needs::missing(tool("strip-nondeterminism"))});
	}
	std::string prepare() const override
	{
		// A returned reason lets main.cpp skip the form, while the throws below make it fail.
		if (auto why = missing(""); !why.empty())
			return why;
		// deb_file() takes the first .deb it meets, so a package left from an earlier run could be
		// unpacked instead of the new one.
		clean();
		auto o = run_tool(build::cpack,
				  {"-G", "DEB", "--config", std::string(build::binary_dir) + "/CPackConfig.cmake", "-B",
				   (folder() / "cpack").string()});
		if (o.exit_code != 0)
			throw std::runtime_error("cpack failed:\n" + o.out + o.err);
		o = run_tool(tool("dpkg-deb").path, {"-x", deb_file().string(), unpacked_root().string()});
		if (o.exit_code != 0)
			throw std::runtime_error("dpkg-deb -x failed:\n" + o.err);
		return "";
	}
	std::string path(const Program &p) const override { return (unpacked_root() / "usr/bin" / p.name).string(); }
};

} // namespace

fs::path deb_file()
{
	const fs::path folder = this_form().folder() / "cpack/deb";
	// Iterating over a folder that does not exist would throw.
	if (fs::is_directory(folder))
		for (const auto &e : fs::directory_iterator(folder))
			if (e.path().extension() == ".deb")
				return e.path();
	// Names no real package, so a tool given this path fails and its message shows where the
	// package was sought.
	return folder / "(no .deb)";
}

fs::path unpacked_root() { return this_form().folder() / "root"; }

proc::Outcome run_tool(const std::string &program, std::vector<std::string> args, std::chrono::milliseconds deadline)
{
	proc::Options options;
	options.args = std::move(args);
	options.deadline = deadline;
	return proc::run(program, "", options);
}

} // namespace debian

const Form &this_form()
{
	// Built at the first call, so it depends on no initialisation order between source files.
	static const debian::Debian form;
	return form;
}
