// SPDX-License-Identifier: MIT
// The browsers' server and what it answers are read strictly: a step that
// it does not know, or a field that a step does not have, fails the case and
// names it; an answer with a field missing or renamed is an error that names
// the field, never an empty value.
#include "browser.hpp"
#include "form.hpp"
#include "needs.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// What `work` throws, or "" if it throws nothing.
template <class Work> std::string thrown(Work work)
{
	try {
		work();
	} catch (const std::exception &e) {
		return e.what();
	}
	return "";
}

TEST(Server, RefusesAMisspeltStep)
{
	NEEDS(this_form().missing("chromium"));
	const json steps = json::parse(R"([{"lien": "9\n", "prompt": "", "paste": false}])");
	EXPECT_NE(thrown([&] { browser::drive("chromium", "proverb_reply", steps); }).find("\"lien\""),
		  std::string::npos);
}

TEST(Server, RefusesAMisspeltFieldOfAStep)
{
	NEEDS(this_form().missing("chromium"));
	const json steps = json::parse(R"([{"line": "9\n", "promt": "", "paste": false}])");
	EXPECT_NE(thrown([&] { browser::drive("chromium", "proverb_reply", steps); }).find("\"promt\""),
		  std::string::npos);
}

const json answered = {
	{"screen", "x"}, {"red", ""}, {"status", "s"}, {"errors", json::array()}, {"outside", json::array()}};

TEST(Answer, IsReadWhole)
{
	const auto shown = browser::answer(answered);
	EXPECT_EQ(shown.screen, "x");
	EXPECT_EQ(shown.status, "s");
}

TEST(Answer, WithAFieldRenamedIsAnError)
{
	json renamed = answered;
	renamed.erase("screen");
	renamed["sceen"] = "x";
	EXPECT_NE(thrown([&] { browser::answer(renamed); }).find("sceen"), std::string::npos);
	renamed.erase("sceen");
	EXPECT_NE(thrown([&] { browser::answer(renamed); }).find("screen"), std::string::npos);
}

} // namespace
