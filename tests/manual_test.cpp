// SPDX-License-Identifier: MIT
// The manual pages as man shows them: rendered without warnings, and every
// quoted text kept whole.
#include "justified.hpp"
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

proc::Outcome groff(std::vector<std::string> args)
{
	proc::Options options;
	options.args = std::move(args);
	return proc::run("groff", "", options);
}

TEST(ManualPages, RenderWithoutWarnings)
{
	for (const auto &page : manual_pages()) {
		SCOPED_TRACE(page);
		const auto o = groff({"-t", "-man", "-ww", "-z", page});
		EXPECT_EQ(o.exit_code, 0);
		EXPECT_EQ(o.err, "");
	}
}

// A reader copies what a manual page quotes, so no line may stretch the
// blanks of a quoted text to fill its width, however wide the terminal.
TEST(ManualPages, KeepQuotedTextsWhole)
{
	for (const auto &page : manual_pages())
		for (const char *width : {"-rLL=78n", "-rLL=50n", "-rLL=120n"}) {
			SCOPED_TRACE(testing::Message() << page << " " << width);
			const auto o = groff({"-t", "-man", "-Tascii", "-P-c", "-P-b", "-P-u", width, page});
			ASSERT_EQ(o.exit_code, 0) << o.err;
			EXPECT_NE(o.out.find('"'), std::string::npos) << "no quoted text";
			EXPECT_EQ(stretched_quotes(o.out), std::vector<std::string>{});
		}
}

} // namespace
