// SPDX-License-Identifier: MIT
// The programs as README.md installs them, stripped, with their manual
// pages: `cmake --install` of this build into a scratch prefix.
#include "form.hpp"
#include "installed.hpp"

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

class Installed : public NativeForm {
public:
	std::string name() const override { return "installed"; }
	std::string prepare() const override
	{
		clean();
		proc::Options options;
		options.args = {"--install", build::binary_dir, "--strip", "--prefix", install_prefix().string()};
		options.deadline = 300s;
		const auto o = proc::run(build::cmake, "", options);
		if (o.exit_code != 0)
			throw std::runtime_error("cmake --install failed:\n" + o.out + o.err);
		return "";
	}
	std::string path(const Program &p) const override { return (install_prefix() / "bin" / p.name).string(); }
};

} // namespace

std::filesystem::path install_prefix() { return this_form().folder() / "prefix"; }

const Form &this_form()
{
	static const Installed form;
	return form;
}
