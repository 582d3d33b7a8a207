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
