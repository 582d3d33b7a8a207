// SPDX-License-Identifier: MIT
// The test support itself, where a fault would hide others: a child that
// cannot be started as asked, and the environment a child gets.
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A child that cannot set up its streams ends with status 127, and the run
// names the step that failed rather than letting the program write where
// the test does not look.
TEST(TestSupport, NamesAChildSetUpThatFailed)
{
	proc::Options options;
	options.output = proc::file("/nonexistent-folder/out");
	try {
		proc::run(program("pay_advice").path, "", options);
		ADD_FAILURE() << "the run went ahead";
	} catch (const std::runtime_error &e) {
		EXPECT_NE(std::string(e.what()).find("open stdout: No such file or directory (status 127)"),
			  std::string::npos)
			<< e.what();
	}
}

// The environment that a child gets: this process's, with the variables
// given set, and those named alone unset.
TEST(TestSupport, SetsAndUnsetsTheChildsEnvironment)
{
	setenv("TEST_SUPPORT_KEPT", "kept", 1);
	setenv("TEST_SUPPORT_GONE", "gone", 1);
	proc::Options options;
	options.args = {"-c", "echo \"$TEST_SUPPORT_KEPT,${TEST_SUPPORT_GONE-unset},$TEST_SUPPORT_NEW\""};
	options.env = {"TEST_SUPPORT_GONE", "TEST_SUPPORT_NEW=new"};
	EXPECT_EQ(proc::run("sh", "", options).out, "kept,unset,new\n");
}

} // namespace
