// SPDX-License-Identifier: MIT
// How a child is started and reaped (spawn.hpp). POSIX interfaces only, and
// the platform's own header for openpty(): the test support is meant to
// build wherever the programs do.
#include "spawn.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#if __has_include(<pty.h>) // glibc, musl
#include <pty.h>
#elif __has_include(<util.h>) // macOS, NetBSD, OpenBSD
#include <util.h>
#else // FreeBSD
#include <libutil.h>
#endif

// POSIX has a program declare the environment itself.
extern char **environ;

namespace proc {

namespace detail {

[[noreturn]] void fail(const char *what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

int millis_left(Clock::time_point until)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
	return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

void write_all(int fd, std::string_view text)
{
	while (!text.empty()) {
		const ssize_t n = write(fd, text.data(), text.size());
		if (n > 0)
			text.remove_prefix(static_cast<std::size_t>(n));
		else if (errno != EINTR && errno != EAGAIN)
			fail("write to the child");
	}
}

void close_all(std::initializer_list<int> fds)
{
	for (const int fd : fds)
		if (fd >= 0)
			close(fd);
}

namespace {

// A pipe whose ends close at exec, so that only the copies the child makes
// on 0, 1 and 2 reach the program.
void make_pipe(int (&ends)[2])
{
	if (pipe(ends) != 0)
		fail("pipe");
	for (const int fd : ends)
		if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0)
			fail("fcntl");
}

// Once for the test process: a child that ends without reading all of its
// input must not take the test down with it (the child gets the default
// back before exec); and descriptors 0, 1 and 2 are open, so that no pipe
// made for a child lands on one of them and is closed by the child's own
// set-up.
void prepare()
{
	static const bool done = [] {
		if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR)
			fail("signal");
		for (int fd = 0; fd <= 2; fd++)
			if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd)
				fail("open /dev/null");
		return true;
	}();
	(void)done;
}

// In the child: tells the parent which step failed, and why, over the
// report pipe, and ends with status 127. Only async-signal-safe calls.
[[noreturn]] void child_failed(int report, const char *step)
{
	const int error = errno;
	if (write(report, &error, sizeof error) == sizeof error)
		(void)!write(report, step, std::strlen(step));
	_exit(127);
}

// In the child: `fd` as descriptor `target`, open across exec.
bool put(int fd, int target)
{
	if (fd == target)
		return fcntl(fd, F_SETFD, 0) == 0;
	return dup2(fd, target) == target;
}

// In the child: opens `stream`'s file as descriptor `target`, for reading
// or writing; false if that fails. Only async-signal-safe calls.
bool open_as(const Stream &stream, int target, bool write)
{
	const int fd = write ? open(stream.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
			     : open(stream.path.c_str(), O_RDONLY | O_CLOEXEC);
	return fd >= 0 && put(fd, target);
}

} // namespace

Child spawn(const std::string &program, const Options &o)
{
	prepare();
	std::vector<char *> argv;
	argv.push_back(const_cast<char *>(program.c_str()));
	for (const auto &a : o.args)
		argv.push_back(const_cast<char *>(a.c_str()));
	argv.push_back(nullptr);
	// The child's environment: this process's, less the variables that
	// `o.env` names, and then those of `o.env` that have values.
	std::vector<char *> envp;
	for (char **e = environ; *e; e++) {
		const std::string_view name(*e, std::strcspn(*e, "="));
		if (std::none_of(o.env.begin(), o.env.end(), [&](const std::string &v) {
			    return std::string_view(v).substr(0, v.find('=')) == name;
		    }))
			envp.push_back(*e);
	}
	for (const auto &e : o.env)
		if (e.find('=') != std::string::npos)
			envp.push_back(const_cast<char *>(e.c_str()));
	envp.push_back(nullptr);

	using Kind = Stream::Kind;
	int report[2], in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
	int terminal = -1, slave = -1;
	make_pipe(report);
	const bool on_terminal =
		o.input.kind == Kind::Terminal || o.output.kind == Kind::Terminal || o.errors.kind == Kind::Terminal;
	if (on_terminal) {
		if (openpty(&terminal, &slave, nullptr, nullptr, nullptr) != 0)
			fail("openpty");
		if (fcntl(terminal, F_SETFD, FD_CLOEXEC) != 0 || fcntl(slave, F_SETFD, FD_CLOEXEC) != 0)
			fail("fcntl");
	}
	if (o.input.kind == Kind::Pipe)
		make_pipe(in);
	if (o.output.kind == Kind::Pipe)
		make_pipe(out);
	if (o.errors.kind == Kind::Pipe)
		make_pipe(err);

	const pid_t pid = fork();
	if (pid < 0)
		fail("fork");
	if (pid == 0) {
		const int r = report[1];
		if (!o.directory.empty() && chdir(o.directory.c_str()) != 0)
			child_failed(r, "chdir");
		if (on_terminal) {
			if (setsid() < 0)
				child_failed(r, "setsid");
			if (ioctl(slave, TIOCSCTTY, 0) != 0)
				child_failed(r, "ioctl TIOCSCTTY");
		}
		// Each stream in turn; standard error may follow standard output.
		const struct {
			const Stream &stream;
			int fd, piped;
			bool write;
			const char *step;
		} streams[] = {{o.input, 0, in[0], false, "open stdin"},
			       {o.output, 1, out[1], true, "open stdout"},
			       {o.errors, 2, err[1], true, "open stderr"}};
		for (const auto &s : streams) {
			const bool ok = s.stream.kind == Kind::Pipe	  ? put(s.piped, s.fd)
					: s.stream.kind == Kind::Terminal ? put(slave, s.fd)
					: s.stream.kind == Kind::Closed	  ? (close(s.fd), true)
					: s.stream.kind == Kind::Output	  ? dup2(1, s.fd) == s.fd
									  : open_as(s.stream, s.fd, s.write);
			if (!ok)
				child_failed(r, s.step);
		}
		if (o.file_size_limit >= 0) {
			// A write beyond the limit then fails with EFBIG instead of
			// killing the program; an ignored signal stays ignored across exec.
			const auto limit = static_cast<rlim_t>(o.file_size_limit);
			const rlimit fsize{limit, limit};
			if (setrlimit(RLIMIT_FSIZE, &fsize) != 0 || std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
				child_failed(r, "setrlimit RLIMIT_FSIZE");
		}
		if (std::signal(SIGPIPE, SIG_DFL) == SIG_ERR)
			child_failed(r, "signal SIGPIPE");
		environ = envp.data();
		execvp(program.c_str(), argv.data());
		child_failed(r, "execvp");
	}

	close_all({report[1], in[0], out[1], err[1], slave});
	// The report pipe closes at exec, or holds the errno and step of the
	// set-up that failed.
	std::string said;
	char buf[256];
	for (ssize_t n; (n = read(report[0], buf, sizeof buf)) != 0;)
		if (n > 0)
			said.append(buf, static_cast<std::size_t>(n));
		else if (errno != EINTR)
			break;
	close(report[0]);
	if (said.size() >= sizeof(int)) {
		int error = 0;
		std::memcpy(&error, said.data(), sizeof error);
		close_all({in[1], out[0], err[0], terminal});
		const Ending e = reap(pid, Clock::now() + 10s);
		throw std::runtime_error("cannot start " + program + ": " + said.substr(sizeof error) + ": " +
					 std::strerror(error) + " (status " + std::to_string(e.exit_code) + ")");
	}
	return {pid, o.input.kind == Kind::Terminal ? terminal : in[1],
		o.output.kind == Kind::Terminal ? terminal : out[0], err[0]};
}

std::optional<Ending> ended(pid_t pid)
{
	int status = 0;
	pid_t r;
	while ((r = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
	}
	if (r < 0)
		fail("waitpid");
	if (r == 0)
		return std::nullopt;
	Ending e;
	if (WIFEXITED(status))
		e.exit_code = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		e.signal = WTERMSIG(status);
	return e;
}

Ending reap(pid_t pid, Clock::time_point until)
{
	// Polled, with a pause that starts short, so that a child's end is
	// timed closely, and grows, so that a long wait costs little.
	auto pause = 20us;
	for (;;) {
		if (const auto e = ended(pid))
			return *e;
		if (Clock::now() >= until)
			break;
		std::this_thread::sleep_for(std::min<Clock::duration>(pause, until - Clock::now()));
		pause = std::min(pause * 2, std::chrono::microseconds(2ms));
	}
	kill(pid, SIGKILL);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	Ending e;
	e.timed_out = true;
	if (WIFSIGNALED(status))
		e.signal = WTERMSIG(status);
	return e;
}

} // namespace detail

} // namespace proc
