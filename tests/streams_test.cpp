// SPDX-License-Identifier: MIT
// Every program must tell a failed read from the end of its input, and must
// notice when its standard output cannot be written, down to the last write
// before it exits; it says so with status 1 and never reports lost input or
// output as success.
#include "process.hpp"
#include "programs.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

TEST(UnreadableInput, EveryReaderFailsWithTheReason)
{
	const struct {
		proc::Input input;
		const char *reason;
	} sources[] = {{proc::Input::Directory, "Is a directory"}, {proc::Input::Closed, "Bad file descriptor"}};
	for (const auto &p : all_programs) {
		if (!p.reads_input())
			continue;
		for (const auto &s : sources) {
			SCOPED_TRACE(testing::Message() << p.name << ", " << s.reason);
			proc::Options options;
			options.input = s.input;
			const auto o = proc::run(p.path, "", options);
			EXPECT_EQ(o.out, p.first_prompt);
			EXPECT_EQ(o.err, std::string(p.name) + ": read error: " + s.reason + "\n");
			EXPECT_EQ(o.exit_code, 1);
			EXPECT_FALSE(o.timed_out);
		}
	}
}

// The first prompt already fails to be written, so a program must stop
// there: not wait for input that nobody will send, and not report the end
// of input in place of the write error. Output goes to a closed descriptor,
// to a file that may not grow (the file size limit) and, where the system
// has one, to a full device.
struct Sink {
	const char *what;
	proc::Output output;
	long long file_size_limit;
	const char *reason;
};

void expect_write_errors(const Sink &sink)
{
	namespace fs = std::filesystem;
	const fs::path file = fs::temp_directory_path() / ("no-room-" + std::to_string(getpid()));
	const struct {
		const char *what;
		bool answers, held_open;
	} feeds[] = {{"answers given", true, false},
		     {"input empty", false, false},
		     {"input held open with nothing sent", false, true}};
	for (const auto &p : all_programs) {
		for (const auto &f : feeds) {
			SCOPED_TRACE(testing::Message() << p.name << ", " << sink.what << ", " << f.what);
			proc::Options options;
			options.output = sink.output;
			options.output_file = file.string();
			options.file_size_limit = sink.file_size_limit;
			options.hold_stdin_open = f.held_open;
			options.deadline = 10s;
			const auto o = proc::run(p.path, f.answers ? p.input : "", options);
			EXPECT_EQ(o.err, std::string(p.name) + ": write error: " + sink.reason + "\n");
			EXPECT_EQ(o.exit_code, 1);
			EXPECT_FALSE(o.timed_out);
		}
	}
	fs::remove(file);
}

TEST(UnwritableOutput, EveryProgramFailsWithTheReason)
{
	for (const Sink &sink : {Sink{"closed", proc::Output::Closed, -1, "Bad file descriptor"},
				 Sink{"no room in the file", proc::Output::File, 0, "File too large"}})
		expect_write_errors(sink);
}

TEST(UnwritableOutput, OnAFullDeviceToo)
{
	if (access("/dev/full", W_OK) != 0)
		GTEST_SKIP() << "no /dev/full: a device that is always full is Linux's";
	expect_write_errors({"/dev/full", proc::Output::Full, -1, "No space left on device"});
}

// A file size limit that cuts off only the last few bytes makes the last
// write before exit fail, which is the one the exit itself would otherwise
// flush unchecked.
TEST(UnwritableOutput, TheLastWriteIsCheckedToo)
{
	namespace fs = std::filesystem;
	const fs::path file = fs::temp_directory_path() / ("last-write-" + std::to_string(getpid()));
	for (const auto &p : all_programs) {
		const std::string full = proc::run(p.path, p.input).out;
		ASSERT_GT(full.size(), 3u) << p.name;
		for (const std::size_t room : {full.size() - 3, full.size()}) {
			SCOPED_TRACE(testing::Message()
				     << p.name << ", room for " << room << " of " << full.size() << " bytes");
			proc::Options options;
			options.output = proc::Output::File;
			options.output_file = file.string();
			options.file_size_limit = static_cast<long long>(room);
			const auto o = proc::run(p.path, p.input, options);
			std::ostringstream written;
			written << std::ifstream(file, std::ios::binary).rdbuf();
			EXPECT_EQ(written.str(), full.substr(0, room));
			if (room < full.size()) {
				EXPECT_EQ(o.err, std::string(p.name) + ": write error: File too large\n");
				EXPECT_EQ(o.exit_code, 1);
			} else {
				EXPECT_EQ(o.err, "");
				EXPECT_EQ(o.exit_code, 0);
			}
		}
	}
	fs::remove(file);
}

// The test support itself: a child that cannot set up its streams ends
// with status 127, and the run names the step that failed rather than
// letting the program write where the test does not look.
TEST(TestSupport, NamesAChildSetUpThatFailed)
{
	proc::Options options;
	options.output = proc::Output::File;
	options.output_file = "/nonexistent-folder/out";
	try {
		proc::run(program("pay_advice").path, "", options);
		ADD_FAILURE() << "the run went ahead";
	} catch (const std::runtime_error &e) {
		EXPECT_NE(std::string(e.what()).find("open stdout: No such file or directory (status 127)"),
			  std::string::npos)
			<< e.what();
	}
}

} // namespace
