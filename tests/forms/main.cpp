// SPDX-License-Identifier: MIT
// The test program of a form (form.hpp). ctest runs it with `--prepare`
// before the form's tests, to make the form ready, and with `--clean`
// after them, to remove what that made. Otherwise it runs the tests, as
// GoogleTest's own main does. A form that lacks a tool here is skipped
// (status 77); under REQUIRE_TEST_TOOLS, it fails.
#include "form.hpp"
#include "needs.hpp"

#include <gtest/gtest.h>
#include <iostream>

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
