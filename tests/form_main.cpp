// SPDX-License-Identifier: MIT
// The test program of a form (form.hpp): `--prepare` makes the form ready
// and `--clean` removes what that made, which ctest runs before and after
// the form's tests; otherwise it runs the tests, as GoogleTest's own main
// does. A form that cannot be prepared here for want of a tool is skipped
// (status 77), or under REQUIRE_TEST_TOOLS fails.
#include "form.hpp"
#include "needs.hpp"

#include <gtest/gtest.h>
#include <iostream>

std::filesystem::path Form::folder() const { return std::filesystem::path(build::binary_dir) / "forms" / name(); }

void Form::clean() const { std::filesystem::remove_all(folder()); }

std::string Form::missing(const std::string &) const { return ""; }

void Form::expect(const Program &p, const Case &c, const std::string &feed) const
{
	proc::Options options;
	options.hold_stdin_open = c.input_held_open;
	const auto o = run(p, c.input, options, feed);
	EXPECT_EQ(o.out, shown(c.out));
	EXPECT_EQ(o.err, shown(c.err.empty() ? "" : std::string(p.name) + ": " + c.err));
	EXPECT_EQ(o.exit_code, c.exit_code);
	EXPECT_EQ(o.signal, 0);
	EXPECT_FALSE(o.timed_out);
}

proc::Outcome NativeForm::run(const Program &p, std::string_view input, const proc::Options &options,
			      const std::string &) const
{
	return proc::run(path(p), input, options);
}

int main(int argc, char **argv)
{
	const Form &form = this_form();
	const std::string_view what = argc == 2 ? argv[1] : "";
	needs::prefix = form.name() + ".";
	try {
		if (what == "--clean") {
			form.clean();
			return 0;
		}
		if (what == "--prepare") {
			const std::string why = form.prepare();
			if (why.empty())
				return 0;
			std::cout << form.name() << " cannot be prepared: " << why << '\n';
			if (build::require_test_tools)
				return 1;
			needs::note_skip(why);
			return 77;
		}
	} catch (const std::exception &e) {
		std::cerr << form.name() << ": " << e.what() << '\n';
		return 1;
	}
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
