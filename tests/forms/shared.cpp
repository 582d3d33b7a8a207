// SPDX-License-Identifier: MIT
// What every program does alike, checked for each: it ignores its
// arguments; it tells a failed read from the end of its input; and it
// notices when its standard output cannot be written, down to the last
// write before it exits, and says so with status 1, never reporting lost
// input or output as success. The streams are checked where the form can
// close them or open them on a directory or a full device.
#include "files.hpp"
#include "form.hpp"
#include "needs.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string name_of(const testing::TestParamInfo<const Program *> &info) { return info.param->name; }

// Forms that pass no arguments, or whose streams cannot be closed or opened
// on a file, have no such cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Arguments);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UnreadableInput);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(UnwritableOutput);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LastWrite);

// Every program, or none where the form has no such streams (`streams`)
// or passes no arguments.
std::vector<const Program *> programs(bool streams, bool readers_only = false)
{
	std::vector<const Program *> all;
	if (streams ? !this_form().posix_streams() : !this_form().takes_arguments())
		return all;
	for (const auto &p : all_programs)
		if (!readers_only || p.reads_input())
			all.push_back(&p);
	return all;
}

class Arguments : public testing::TestWithParam<const Program *> {};

TEST_P(Arguments, ChangeNothing)
{
	const Form &form = this_form();
	NEEDS(form.missing(form.variants().front()));
	const Program &p = *GetParam();
	const auto plain = form.run_program(p, p.input, {}, form.variants().front());
	proc::Options options;
	options.args = {"6", "--help", "*", "-v", "", "Zed Zulu"};
	const auto o = form.run_program(p, p.input, options, form.variants().front());
	EXPECT_EQ(plain.exit_code, 0) << plain.err;
	EXPECT_EQ(o.out, plain.out);
	EXPECT_EQ(o.err, plain.err);
	EXPECT_EQ(o.exit_code, plain.exit_code);
}

INSTANTIATE_TEST_SUITE_P(All, Arguments, testing::ValuesIn(programs(false)), name_of);

// Input that cannot be read: a directory, and a closed descriptor.
struct Unreadable {
	const char *name;
	proc::Stream input;
	const char *reason;
};
const Unreadable unreadable[] = {{"directory", proc::file("/"), "Is a directory"},
				 {"closed", proc::closed, "Bad file descriptor"}};

class UnreadableInput : public testing::TestWithParam<std::tuple<const Program *, Unreadable>> {};

TEST_P(UnreadableInput, FailsWithTheReason)
{
	const Form &form = this_form();
	NEEDS(form.missing(form.variants().front()));
	const auto &[p, source] = GetParam();
	proc::Options options;
	options.input = source.input;
	const auto o = form.run_program(*p, "", options, form.variants().front());
	EXPECT_EQ(o.out, form.shown(p->first_prompt));
	EXPECT_EQ(o.err, form.shown(std::string(p->name) + ": read error: " + source.reason + "\n"));
	EXPECT_EQ(o.exit_code, 1);
	EXPECT_FALSE(o.timed_out);
}

INSTANTIATE_TEST_SUITE_P(All, UnreadableInput,
			 testing::Combine(testing::ValuesIn(programs(true, true)), testing::ValuesIn(unreadable)),
			 [](const auto &i) {
				 return std::string(std::get<0>(i.param)->name) + "_" + std::get<1>(i.param).name;
			 });

// Output that cannot be written: a closed descriptor, a file that may not
// grow (the file size limit) and a full device. The first prompt already
// fails to be written, so a program must stop there: not wait for input
// that nobody will send, and not report the end of input in place of the
// write error, whether it was given its answers, none, or input that stays
// open.
struct Unwritable {
	const char *name;
	proc::Stream output; // a file's path is this test's own
	long long file_size_limit;
	const char *reason;
};
const Unwritable unwritable[] = {{"closed", proc::closed, -1, "Bad file descriptor"},
				 {"no room in the file", proc::file(""), 0, "File too large"},
				 {"full device", proc::file("/dev/full"), -1, "No space left on device"}};
enum class Feed { Answers, Empty, HeldOpen };
const Feed feeds[] = {Feed::Answers, Feed::Empty, Feed::HeldOpen};

class UnwritableOutput : public testing::TestWithParam<std::tuple<const Program *, Unwritable, Feed>> {};

TEST_P(UnwritableOutput, FailsWithTheReason)
{
	const Form &form = this_form();
	const auto &[p, sink, feed] = GetParam();
	const bool full = sink.output.path == "/dev/full";
	NEEDS(form.missing(form.variants().front()),
	      full && access("/dev/full", W_OK) != 0 ? "no /dev/full: a device that is always full is Linux's" : "");
	const ScratchFolder scratch;
	proc::Options options;
	options.output = sink.output;
	if (options.output.kind == proc::Stream::Kind::File && options.output.path.empty())
		options.output.path = scratch.path / "output";
	options.file_size_limit = sink.file_size_limit;
	options.hold_stdin_open = feed == Feed::HeldOpen;
	options.deadline = 10s;
	const auto o = form.run_program(*p, feed == Feed::Answers ? p->input : "", options, form.variants().front());
	EXPECT_EQ(o.err, form.shown(std::string(p->name) + ": write error: " + sink.reason + "\n"));
	EXPECT_EQ(o.exit_code, 1);
	EXPECT_FALSE(o.timed_out);
}

std::string unwritable_name(const testing::TestParamInfo<UnwritableOutput::ParamType> &i)
{
	const auto &[p, sink, feed] = i.param;
	const char *const feed_names[] = {"answers_given", "input_empty", "input_held_open"};
	std::string name = std::string(p->name) + "_" + sink.name + "_" + feed_names[static_cast<int>(feed)];
	for (char &c : name)
		c = c == ' ' ? '_' : c;
	return name;
}

INSTANTIATE_TEST_SUITE_P(All, UnwritableOutput,
			 testing::Combine(testing::ValuesIn(programs(true)), testing::ValuesIn(unwritable),
					  testing::ValuesIn(feeds)),
			 unwritable_name);

// A file size limit that cuts off only the last few bytes makes the last
// write before exit fail, which is the one the exit itself would otherwise
// flush unchecked; with room for all, the run is a success.
class LastWrite : public testing::TestWithParam<std::tuple<const Program *, bool>> {};

TEST_P(LastWrite, IsCheckedToo)
{
	const Form &form = this_form();
	NEEDS(form.missing(form.variants().front()));
	const auto &[p, room_for_all] = GetParam();
	const std::string all = form.run_program(*p, p->input, {}, form.variants().front()).out;
	ASSERT_GT(all.size(), 3u);
	const std::size_t room = room_for_all ? all.size() : all.size() - 3;
	const ScratchFolder scratch;
	const fs::path written = scratch.path / "output";
	proc::Options options;
	options.output = proc::file(written);
	options.file_size_limit = static_cast<long long>(room);
	const auto o = form.run_program(*p, p->input, options, form.variants().front());
	EXPECT_EQ(read_file(written), all.substr(0, room));
	EXPECT_EQ(o.err, room_for_all ? "" : form.shown(std::string(p->name) + ": write error: File too large\n"));
	EXPECT_EQ(o.exit_code, room_for_all ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(All, LastWrite, testing::Combine(testing::ValuesIn(programs(true)), testing::Bool()),
			 [](const auto &i) {
				 return std::string(std::get<0>(i.param)->name) +
					(std::get<1>(i.param) ? "_room_for_all" : "_three_bytes_short");
			 });

} // namespace
