// SPDX-License-Identifier: MIT
// Types keys at a program on a Linux terminal, as a person at it would,
// and tells what the terminal showed: the page's tests compare the page's
// terminal with it.
//
//   typist PROGRAM [KEY...]
//
// The program's standard input is a new pseudo-terminal in canonical mode
// with echo on, as a login's terminal has it, with IUTF8, so that Backspace
// takes back a whole UTF-8 character. Its standard output and error are
// pipes, so that each is known apart; the typist writes what comes through
// them to the terminal in turn, standard error in red, as the page shows
// it. Each KEY is written to the terminal in one piece: a key, or a paste,
// whose whole echo comes before what the program writes.
// Before the first key, and after each key that hands the program input
// (Enter, Ctrl-D) or stops it (Ctrl-C), the typist waits until the program
// waits for input again, or has ended, so that what it writes shows before
// the next key's echo. After any other key, it waits for the key's echo, as
// a person sees it before the next key: Ctrl-C throws away what the
// terminal has not yet shown. Once the program has ended, no more keys are
// typed.
//
// It writes one JSON object to standard output:
//   "screen": all that the terminal's master read, in hex;
//   "out", "err": what the program wrote to each, in hex;
//   "exit": its exit status, or null if it did not exit;
//   "signal": the signal that ended it, or null;
//   "typed": how many keys were typed;
//   "marks": for each key typed, how many bytes of "screen" came before it.
// A program still waiting after the last key is killed, and has no status.
#include "spawn.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace proc;
using namespace proc::detail;
using namespace std::chrono_literals;

// A line of /proc/PID/FILE, or "" once the process is gone.
std::string proc_file(pid_t pid, const char *file)
{
	std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// How many read calls the process has made: /proc/PID/io counts each as it
// returns.
long long reads_returned(pid_t pid)
{
	const std::string io = proc_file(pid, "io");
	const std::size_t at = io.find("syscr: ");
	return at == std::string::npos ? -1 : std::stoll(io.substr(at + 7));
}

// Whether the process sleeps in a read of its standard input: the
// terminal has no line for it.
bool waits_for_input(pid_t pid)
{
	const std::string stat = proc_file(pid, "stat");
	const std::size_t name_end = stat.rfind(')');
	if (name_end == std::string::npos || stat.compare(name_end + 2, 1, "S") != 0)
		return false;
	// The system call it sleeps in, and its first argument: read (0) of
	// descriptor 0.
	return proc_file(pid, "syscall").rfind("0 0x0 ", 0) == 0;
}

struct Run {
	Child child;
	int slave = -1;
	std::string screen, out, err;
	std::optional<Ending> end;

	// Reads what is there to read, without waiting longer than `wait` for
	// it, and writes what the program wrote to the terminal: all of standard
	// output, then standard error in red. With `terminal_only`, it reads the
	// terminal alone, and leaves what the program wrote for later.
	void drain(std::chrono::milliseconds wait, bool terminal_only = false)
	{
		for (bool any = true; any;) {
			any = false;
			pollfd fds[3] = {{terminal_only ? -1 : child.from_child, POLLIN, 0},
					 {terminal_only ? -1 : child.errors, POLLIN, 0},
					 {child.to_child, POLLIN, 0}};
			if (poll(fds, 3, static_cast<int>(wait.count())) <= 0)
				return;
			std::string *sinks[3] = {&out, &err, &screen};
			for (int i = 0; i < 3; i++) {
				if (!(fds[i].revents & (POLLIN | POLLHUP)))
					continue;
				char buf[65536];
				const ssize_t n = read(fds[i].fd, buf, sizeof buf);
				if (n <= 0) {
					if (i < 2) { // the program closed its end
						close(fds[i].fd);
						(i == 0 ? child.from_child : child.errors) = -1;
					}
					continue;
				}
				any = true;
				const std::string_view got(buf, static_cast<std::size_t>(n));
				sinks[i]->append(got);
				if (i == 0)
					write_all(slave, got);
				else if (i == 1)
					write_all(slave, "\x1b[31m" + std::string(got) + "\x1b[39m");
			}
			wait = 0ms;
		}
	}

	// Waits for the echo of a key, which comes once the terminal has taken
	// the key in, and takes it.
	void echoed()
	{
		const std::size_t before = screen.size();
		for (const auto until = Clock::now() + 10s; screen.size() == before;) {
			drain(10ms);
			if (Clock::now() > until)
				throw std::runtime_error("the terminal did not echo a key");
		}
		drain(2ms);
	}

	// Waits for the echo of a paste, all of it, before what the program
	// writes reaches the terminal. A terminal echoes a paste's lines as it
	// takes them in, and the program wakes at the first line: on a loaded
	// machine, its reply could otherwise come in between.
	void echoed_whole()
	{
		const std::size_t before = screen.size();
		for (const auto until = Clock::now() + 10s; screen.size() == before;) {
			drain(10ms, true);
			if (Clock::now() > until)
				throw std::runtime_error("the terminal did not echo a paste");
		}
		for (std::size_t seen = 0; seen != screen.size();) {
			seen = screen.size();
			drain(20ms, true);
		}
	}

	// Waits until the program sleeps in a read of its input, with more read
	// calls returned than `returned`, or has ended; meanwhile takes what
	// it writes.
	void settle(long long returned)
	{
		const auto until = Clock::now() + 10s;
		while (!end) {
			drain(1ms);
			if ((end = ended(child.pid)))
				break;
			if (reads_returned(child.pid) > returned && waits_for_input(child.pid))
				break;
			if (Clock::now() > until)
				throw std::runtime_error("the program neither waits for input nor ends");
		}
		// All that it wrote before it came to wait, and its echo.
		while (child.from_child >= 0 || child.errors >= 0 || !end) {
			const std::size_t before = out.size() + err.size() + screen.size();
			drain(20ms);
			if (out.size() + err.size() + screen.size() == before)
				break;
		}
		drain(20ms);
	}
};

std::string hex(std::string_view bytes)
{
	static const char digits[] = "0123456789abcdef";
	std::string text;
	for (const char byte : bytes) {
		const auto c = static_cast<unsigned char>(byte);
		text += digits[c >> 4];
		text += digits[c & 15];
	}
	return text;
}

// Whether typing `key` hands the program input or stops it.
bool moves_the_program(std::string_view key) { return key.find_first_of("\r\n\x04\x03") != std::string_view::npos; }

} // namespace

int main(int argc, char **argv)
{
	if (argc < 2) {
		std::cerr << "usage: typist PROGRAM [KEY...]\n";
		return 2;
	}
	try {
		Options options;
		options.input = terminal;
		Run run;
		run.child = spawn(argv[1], options);
		if (fcntl(run.child.to_child, F_SETFL, O_NONBLOCK) != 0)
			fail("fcntl");
		run.slave = open(ptsname(run.child.to_child), O_RDWR | O_NOCTTY | O_CLOEXEC);
		if (run.slave < 0)
			fail("open the terminal");
		// A UTF-8 terminal's settings, before the first key.
		termios settings{};
		if (tcgetattr(run.slave, &settings) != 0)
			fail("tcgetattr");
		settings.c_iflag |= IUTF8;
		if (tcsetattr(run.slave, TCSANOW, &settings) != 0)
			fail("tcsetattr");

		run.settle(-1);
		std::vector<std::size_t> marks;
		std::size_t line = 0; // the characters typed since the line began, which Backspace may take back
		for (int i = 2; i < argc && !run.end; i++) {
			const std::string_view key = argv[i];
			marks.push_back(run.screen.size());
			const long long returned = reads_returned(run.child.pid);
			write_all(run.child.to_child, key);
			if (moves_the_program(key)) {
				if (key.size() > 1 && key.find('\r') != std::string_view::npos)
					run.echoed_whole();
				run.settle(returned);
				line = 0;
			} else if (key == "\x7f") {
				if (line > 0) {
					run.echoed();
					line--;
				}
			} else {
				run.echoed();
				// A character's first byte, in UTF-8.
				for (const char c : key)
					line += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
			}
		}
		if (!run.end) {
			run.drain(20ms);
			kill(run.child.pid, SIGKILL);
			run.end = reap(run.child.pid, Clock::now() + 10s);
			run.end->signal = 0;
			run.end->exit_code = -1;
		}
		run.drain(20ms);

		std::cout << "{\"screen\": \"" << hex(run.screen) << "\", \"out\": \"" << hex(run.out)
			  << "\", \"err\": \"" << hex(run.err)
			  << "\", \"exit\": " << (run.end->exit_code >= 0 ? std::to_string(run.end->exit_code) : "null")
			  << ", \"signal\": " << (run.end->signal ? std::to_string(run.end->signal) : "null")
			  << ", \"typed\": " << marks.size() << ", \"marks\": [";
		for (std::size_t i = 0; i < marks.size(); i++)
			std::cout << (i ? ", " : "") << marks[i];
		std::cout << "]}\n";
		return 0;
	} catch (const std::exception &e) {
		std::cerr << "typist: " << e.what() << '\n';
		return 1;
	}
}
