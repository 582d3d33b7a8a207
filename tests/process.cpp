// SPDX-License-Identifier: MIT
#include "process.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace proc {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char *what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

int millis_left(Clock::time_point until)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
	return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

std::vector<char *> make_argv(const std::string &program, const std::vector<std::string> &args)
{
	std::vector<char *> argv;
	argv.push_back(const_cast<char *>(program.c_str()));
	for (const auto &a : args)
		argv.push_back(const_cast<char *>(a.c_str()));
	argv.push_back(nullptr);
	return argv;
}

// Reaps the child, killing it first if it has not exited by `until`.
void reap(pid_t pid, Clock::time_point until, Outcome &o)
{
	// A pidfd becomes readable when the child exits, so the wait needs no
	// sleeping loop and times the child closely.
	const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
	int status = 0;
	for (;;) {
		const pid_t r = waitpid(pid, &status, WNOHANG);
		if (r == pid)
			break;
		if (r < 0 && errno != EINTR)
			fail("waitpid");
		if (Clock::now() >= until) {
			o.timed_out = true;
			kill(pid, SIGKILL);
			while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
			}
			break;
		}
		if (pollfd exited{pidfd, POLLIN, 0}; pidfd < 0 || poll(&exited, 1, millis_left(until)) < 0)
			usleep(1000);
	}
	if (pidfd >= 0)
		close(pidfd);
	if (WIFEXITED(status))
		o.exit_code = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		o.signal = WTERMSIG(status);
}

// In a forked child: run `program`, or end with status 127 if it cannot.
[[noreturn]] void exec_child(const std::string &program, std::vector<char *> &argv)
{
	if (std::signal(SIGPIPE, SIG_DFL) != SIG_ERR)
		execvp(program.c_str(), argv.data());
	_exit(127);
}

void ignore_sigpipe()
{
	// A child that ends without reading all of its input must not take the
	// test down with it; the child itself gets the default back before exec.
	if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR)
		fail("signal");
}

// Whether the process is blocked reading its standard input, and how many
// reads it has completed, from what Linux tells of it in /proc.
struct Reads {
	bool waiting = false;
	long long done = 0;
};

Reads reads_of(pid_t pid)
{
	Reads r;
	const std::string dir = "/proc/" + std::to_string(pid) + "/";
	std::ifstream call(dir + "syscall");
	long long number = -1;
	std::string fd;
	// "running", or the number of the system call it waits in and its
	// arguments in hex, the first being the file descriptor.
	r.waiting = call >> number >> fd && number == SYS_read && fd == "0x0";
	std::ifstream io(dir + "io");
	for (std::string key; io >> key;)
		if (key == "syscr:" && io >> r.done)
			break;
	return r;
}

} // namespace

Screen replay(const std::string &program, std::string_view transcript, bool blanks_at_line_end,
	      std::chrono::milliseconds deadline)
{
	ignore_sigpipe();
	auto argv = make_argv(program, {});
	int master = -1;
	const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
	if (pid < 0)
		fail("forkpty");
	if (pid == 0)
		exec_child(program, argv);
	fcntl(master, F_SETFL, O_NONBLOCK);

	Screen screen;
	std::string shown;
	// Reading the terminal's other side also delivers what is still on its
	// way there, so all that the program wrote before it blocked is read.
	const auto drain = [&] {
		char buf[4096];
		for (ssize_t n; (n = read(master, buf, sizeof buf)) != 0;) {
			if (n > 0)
				shown.append(buf, static_cast<std::size_t>(n));
			else if (errno != EINTR)
				break;
		}
		screen.text.clear();
		for (std::size_t i = 0; i < shown.size(); i++) {
			if (shown[i] == '\r' && i + 1 < shown.size() && shown[i + 1] == '\n')
				continue;
			if (shown[i] == '\n' && !blanks_at_line_end)
				while (!screen.text.empty() && screen.text.back() == ' ')
					screen.text.pop_back();
			screen.text += shown[i];
		}
	};

	const auto until = Clock::now() + deadline;
	long long typed_after = -1; // reads done when the last line was typed
	int status = 0;
	bool exited = false;
	while (!exited) {
		if (Clock::now() >= until) {
			screen.timed_out = true;
			break;
		}
		if (waitpid(pid, &status, WNOHANG) == pid) {
			exited = true;
			drain();
			break;
		}
		if (const Reads r = reads_of(pid); r.waiting && r.done > typed_after) {
			drain();
			const std::size_t at = screen.text.size();
			const std::size_t end = transcript.find('\n', at);
			if (transcript.substr(0, at) != screen.text || end == std::string_view::npos)
				break; // off the transcript, or waiting for more than it types
			typed_after = r.done;
			for (std::string_view line = transcript.substr(at, end + 1 - at); !line.empty();) {
				const ssize_t n = write(master, line.data(), line.size());
				if (n > 0)
					line.remove_prefix(static_cast<std::size_t>(n));
				else if (errno != EINTR && errno != EAGAIN)
					fail("write to the terminal");
			}
		}
		std::this_thread::sleep_for(2ms);
	}
	if (!exited) {
		kill(pid, SIGKILL);
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
		}
	}
	close(master);
	if (exited && WIFEXITED(status))
		screen.exit_code = WEXITSTATUS(status);
	return screen;
}

Outcome run(const std::string &program, std::string_view input, const Options &options)
{
	ignore_sigpipe();
	int in[2], out[2], err[2];
	if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
		fail("pipe2");
	auto argv = make_argv(program, options.args);
	const auto start = Clock::now();
	const auto until = start + options.deadline;

	const pid_t pid = fork();
	if (pid < 0)
		fail("fork");
	if (pid == 0) {
		if (!options.directory.empty() && chdir(options.directory.c_str()) != 0)
			_exit(127);
		// Files opened here close at exec; only their copies on 0 and 1 stay.
		if (options.input == Input::Pipe)
			dup2(in[0], 0);
		else if (options.input == Input::Closed)
			close(0);
		else if (const int dir = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0)
			dup2(dir, 0);
		if (!options.discard_errors)
			dup2(err[1], 2);
		else if (const int null = open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0)
			dup2(null, 2);
		if (options.output == Output::Pipe)
			dup2(out[1], 1);
		else if (options.output == Output::Closed)
			close(1);
		else if (const int sink = options.output == Output::File
						  ? open(options.output_file.c_str(),
							 O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
						  : open(options.output == Output::Full ? "/dev/full" : "/dev/null",
							 O_WRONLY | O_CLOEXEC);
			 sink >= 0)
			dup2(sink, 1);
		if (options.file_size_limit >= 0) {
			// A write beyond the limit then fails with EFBIG instead of
			// killing the program; an ignored signal stays ignored across exec.
			const auto limit = static_cast<rlim_t>(options.file_size_limit);
			const rlimit r{limit, limit};
			if (setrlimit(RLIMIT_FSIZE, &r) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
				_exit(127);
		}
		exec_child(program, argv);
	}
	close(in[0]);
	close(out[1]);
	close(err[1]);
	fcntl(in[1], F_SETFL, O_NONBLOCK);

	Outcome o;
	std::size_t sent = 0;
	int to_child = in[1];
	if ((input.empty() && !options.hold_stdin_open) || options.input != Input::Pipe) {
		close(to_child);
		to_child = -1;
	}
	int sources[2] = {out[0], err[0]};
	std::string *sinks[2] = {&o.out, &o.err};
	while ((sources[0] >= 0 || sources[1] >= 0) && Clock::now() < until) {
		pollfd fds[3] = {{sources[0], POLLIN, 0},
				 {sources[1], POLLIN, 0},
				 {sent < input.size() ? to_child : -1, POLLOUT, 0}};
		if (poll(fds, 3, millis_left(until)) < 0 && errno != EINTR)
			fail("poll");
		for (int i = 0; i < 2; i++) {
			if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
				continue;
			char buf[65536];
			const ssize_t n = read(sources[i], buf, sizeof buf);
			if (n > 0) {
				sinks[i]->append(buf, static_cast<std::size_t>(n));
			} else if (n == 0 || errno != EINTR) {
				close(sources[i]);
				sources[i] = -1;
			}
		}
		if (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) {
			const ssize_t n = write(to_child, input.data() + sent, input.size() - sent);
			if (n > 0)
				sent += static_cast<std::size_t>(n);
			else if (errno == EPIPE)
				sent = input.size(); // the child has stopped reading
			if (sent == input.size() && !options.hold_stdin_open) {
				close(to_child);
				to_child = -1;
			}
		}
	}
	reap(pid, until, o);
	o.wall = Clock::now() - start;
	for (int fd : {sources[0], sources[1], to_child})
		if (fd >= 0)
			close(fd);
	return o;
}

Dialogue::Dialogue(const std::string &program, Channel channel) : terminal_(channel == Channel::Terminal)
{
	ignore_sigpipe();
	auto argv = make_argv(program, {});
	if (terminal_) {
		int master = -1;
		pid_ = forkpty(&master, nullptr, nullptr, nullptr);
		if (pid_ < 0)
			fail("forkpty");
		if (pid_ == 0)
			exec_child(program, argv);
		to_child_ = from_child_ = master;
		return;
	}
	int in[2], out[2];
	if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC))
		fail("pipe2");
	pid_ = fork();
	if (pid_ < 0)
		fail("fork");
	if (pid_ == 0) {
		dup2(in[0], 0);
		dup2(out[1], 1);
		dup2(out[1], 2);
		exec_child(program, argv);
	}
	close(in[0]);
	close(out[1]);
	to_child_ = in[1];
	from_child_ = out[0];
}

Dialogue::~Dialogue()
{
	if (pid_ > 0) {
		kill(pid_, SIGKILL);
		waitpid(pid_, nullptr, 0);
	}
	if (to_child_ >= 0 && to_child_ != from_child_)
		close(to_child_);
	if (from_child_ >= 0)
		close(from_child_);
}

bool Dialogue::read_some(Clock::time_point until)
{
	if (from_child_ < 0)
		return false;
	pollfd fd{from_child_, POLLIN, 0};
	if (poll(&fd, 1, millis_left(until)) <= 0)
		return false;
	char buf[4096];
	const ssize_t n = read(from_child_, buf, sizeof buf);
	if (n <= 0) // EOF, or EIO from a terminal whose child has gone
		return n < 0 && errno == EINTR;
	seen_.append(buf, static_cast<std::size_t>(n));
	return true;
}

bool Dialogue::expect(std::string_view text, std::chrono::milliseconds deadline)
{
	const auto until = Clock::now() + deadline;
	for (;;) {
		if (const auto at = seen_.find(text, matched_); at != std::string::npos) {
			matched_ = at + text.size();
			return true;
		}
		if (!read_some(until))
			return false;
	}
}

void Dialogue::send(std::string_view text)
{
	while (!text.empty()) {
		const ssize_t n = write(to_child_, text.data(), text.size());
		if (n < 0) {
			if (errno == EINTR)
				continue;
			fail("write to the dialogue");
		}
		text.remove_prefix(static_cast<std::size_t>(n));
	}
}

int Dialogue::finish(std::chrono::milliseconds deadline)
{
	const auto until = Clock::now() + deadline;
	if (!terminal_ && to_child_ >= 0) {
		close(to_child_);
		to_child_ = -1;
	}
	while (read_some(until)) {
	}
	Outcome o;
	reap(pid_, until, o);
	pid_ = -1;
	return o.exit_code;
}

} // namespace proc
