// SPDX-License-Identifier: MIT
#include "process.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

} // namespace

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
