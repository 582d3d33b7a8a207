// SPDX-License-Identifier: MIT
// The programs as this build makes them, in the build tree.
#include "form.hpp"

namespace {

class Build : public NativeForm {
public:
	std::string name() const override { return "build"; }
	std::string prepare() const override { return ""; }
	void clean() const override {}
	std::string path(const Program &p) const override { return p.path; }
};

} // namespace

const Form &this_form()
{
	static const Build form;
	return form;
}
