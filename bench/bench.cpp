// SPDX-License-Identifier: MIT
// Start-up and scaling benchmark for the programs.
//
// Start-up: each program runs one typical dialogue, taking turns with an empty
// C program built by `cc -O2`, the floor that any process here pays. Reported
// are the median wall times and, where valgrind is installed, instruction
// counts, each as a ratio to the empty program. Given another build tree
// (`bench DIR`, such as the package preset's), its programs are measured
// beside these, so that the cost of each way of linking shows.
//
// Scale: the calculator is fed 10,000 and then 100,000 passes through a pipe;
// reported are the time per pass and the peak resident memory.
//
// Web page: where the web build is there, what a visit of the page fetches,
// compressed, and the whole folder; and in headless Chromium, the time to
// the first prompt and per answer (web.mjs).
#include "process.hpp"
#include "programs.hpp"
#include "tools.hpp"
#include "web_build.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int rounds = 51;

// The goals, for the release build, fully hardened: start-up and a typical
// run within 2% of the empty C program's instructions (a static PIE
// relocates itself at start, which an empty C program built by cc does not);
// 100,000 passes within this ratio to 10,000, and the same peak memory,
// within a page or so of slack (growth with the input would show as far
// more). Wall times are reported beside them, but are no goal: on a shared
// machine they move by tens of percent from run to run. The web page's
// sizes are the page's tests' (tests/page/budget.test.mjs).
constexpr double instructions_goal = 1.02;
constexpr double scale_goal = 11;
constexpr long peak_slack_kib = 16;

double ms(std::chrono::nanoseconds d) { return static_cast<double>(d.count()) / 1e6; }

double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	return v[v.size() / 2];
}

// Instructions executed by `path` on `input`, counted by cachegrind; 0 if
// valgrind is not installed.
long long instructions(const std::string &path, const std::string &input)
{
	proc::Options options;
	options.args = {"--tool=cachegrind", "--cache-sim=no", "--cachegrind-out-file=/dev/null", path};
	options.deadline = 120s;
	const auto o = proc::run("valgrind", input, options);
	const auto at = o.err.find("I   refs:");
	if (o.exit_code == 127 || at == std::string::npos)
		return 0;
	long long n = 0;
	for (auto i = at + 9; i < o.err.size() && o.err[i] != '\n'; i++)
		if (o.err[i] >= '0' && o.err[i] <= '9')
			n = n * 10 + (o.err[i] - '0');
	return n;
}

std::string machine()
{
	std::ifstream cpuinfo("/proc/cpuinfo");
	std::string line, model = "unknown processor";
	while (std::getline(cpuinfo, line))
		if (line.rfind("model name", 0) == 0) {
			model = line.substr(line.find(':') + 2);
			break;
		}
	utsname u{};
	uname(&u);
	std::ostringstream s;
	s << model << ", " << sysconf(_SC_NPROCESSORS_ONLN) << " cores, " << u.sysname << ' ' << u.release;
	return s.str();
}

// `n` passes through all five operations, every line the same length.
std::string passes(int n)
{
	std::string s;
	for (int i = 0; i < n; i++)
		s += std::to_string(i % 900 + 100) + ' ' + std::to_string(i % 90 + 10) + ' ' +
		     std::to_string(i % 5 + 1) + '\n';
	return s + "0 0 6\n";
}

struct Scaled {
	double wall_ms;
	long peak_kib;
};

// Runs the calculator on `input` fed through a pipe, its output going to
// /dev/null. The peak memory is read from /proc as the program exits, where
// ptrace stops it: a child's rusage would also count the image it was forked
// from, which is this benchmark.
Scaled scale_run(const std::string &input)
{
	constexpr const Program &calculator = program("calc_ladder");
	int in[2];
	if (pipe2(in, O_CLOEXEC) != 0)
		throw std::runtime_error("pipe2 failed");
	const auto start = std::chrono::steady_clock::now();
	const pid_t pid = fork();
	if (pid < 0)
		throw std::runtime_error("fork failed");
	if (pid == 0) {
		ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
		// With the address space laid out alike in every run, the peak
		// memory of two runs differs only if the program's own use does:
		// a randomly placed image changes which pages of it are read in.
		personality(ADDR_NO_RANDOMIZE);
		const int null = open("/dev/null", O_WRONLY);
		if (std::signal(SIGPIPE, SIG_DFL) == SIG_ERR || null < 0 || dup2(in[0], 0) < 0 || dup2(null, 1) < 0)
			_exit(127);
		execl(calculator.path, calculator.name, nullptr);
		_exit(127);
	}
	close(in[0]);
	int status = 0;
	waitpid(pid, &status, 0); // stopped at its exec
	ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
	ptrace(PTRACE_CONT, pid, nullptr, nullptr);
	for (std::string_view rest = input; !rest.empty();) {
		const ssize_t n = write(in[1], rest.data(), rest.size());
		if (n <= 0)
			break;
		rest.remove_prefix(static_cast<std::size_t>(n));
	}
	close(in[1]);

	long peak = 0;
	while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
		int pass_on = WSTOPSIG(status);
		if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
			std::ifstream proc_status("/proc/" + std::to_string(pid) + "/status");
			for (std::string line; std::getline(proc_status, line);)
				if (line.rfind("VmHWM:", 0) == 0)
					peak = std::stol(line.substr(6));
			pass_on = 0;
		}
		// ptrace takes the signal to pass on in its data pointer.
		// NOLINTNEXTLINE(performance-no-int-to-ptr)
		void *const data = reinterpret_cast<void *>(static_cast<std::uintptr_t>(pass_on));
		ptrace(PTRACE_CONT, pid, nullptr, data);
	}
	return {ms(std::chrono::steady_clock::now() - start), peak};
}

// Runs a part of the benchmark that a script measures, and prints its
// report. Its status 3 says that it measured, and missed its goal, which
// its standard error names: that goes to `missed`, as does `failed`, with
// what it said, where it could not measure.
void run_part(const char *command, const proc::Options &options, const std::string &failed,
	      std::vector<std::string> &missed)
{
	const auto o = proc::run(command, "", options);
	if (o.exit_code != 0 && o.exit_code != 3) {
		missed.push_back(failed + "\n" + o.err);
		return;
	}
	std::printf("%s", o.out.c_str());
	if (o.exit_code == 3) {
		std::string why = o.err;
		while (!why.empty() && why.back() == '\n')
			why.pop_back();
		missed.push_back(why);
	}
}

// Measures the web page, the web build's, in headless Chromium (web.mjs):
// the time to the first prompt and per answer, and the pair's 300 answers;
// the pair's goal missed, or the reason it could not be measured, goes to
// `missed`.
void web(const fs::path &dir, std::vector<std::string> &missed)
{
	if (const std::string why = web_build::zip().missing(); !why.empty()) {
		missed.push_back("the web page is not measured: " + why);
		return;
	}
	if (!*tool("chromium").path || !*tool("node").path) {
		missed.push_back("the web page is not measured: it needs node and chromium");
		return;
	}
	const fs::path page = web_build::zip().unpack(dir / "web", web_build::program_file);
	constexpr const Program &calculator = program("calc_ladder");
	proc::Options options;
	options.args = {(fs::path(build::source_dir) / "bench/web.mjs").string(), web_build::test_modules().string(),
			page.string(), tool("chromium").path, calculator.name};
	std::istringstream answers(calculator.input);
	for (std::string answer; answers >> answer;)
		options.args.push_back(answer);
	options.deadline = 600s;
	run_part(tool("node").path, options, "the web page is not measured: node or Chromium failed", missed);
}

// Measures the rewriter on the programs' sources and the tracer's course
// programs, with the web build's compile command (tracer.py); its goal
// missed, or the reason it could not be measured, goes to `missed`.
void tracer(std::vector<std::string> &missed)
{
	if (!*tool("python3").path) {
		missed.push_back("the tracer is not measured: it needs python3");
		return;
	}
	const fs::path source_dir = build::source_dir;
	if (!fs::exists(fs::path(build::web_build_dir) / "compile_commands.json")) {
		missed.push_back("the tracer is not measured: it needs the web build (cmake --workflow --preset web)");
		return;
	}
	proc::Options options;
	options.args = {(source_dir / "bench/tracer.py").string(), build::web_build_dir};
	for (const auto &p : all_programs)
		options.args.push_back(p.source);
	std::vector<std::string> course;
	for (const auto &entry : fs::directory_iterator(source_dir / "trace/tests/course"))
		if (entry.path().extension() == ".cpp")
			course.push_back(entry.path().string());
	std::sort(course.begin(), course.end());
	options.args.insert(options.args.end(), course.begin(), course.end());
	options.deadline = 900s;
	run_part(tool("python3").path, options, "the tracer is not measured: tracer.py failed", missed);
}

} // namespace

int main(int argc, char **argv)
try {
	const fs::path dir = fs::temp_directory_path() / ("bench-" + std::to_string(getpid()));
	fs::create_directories(dir);
	std::ofstream(dir / "empty.c") << "int main(void) { return 0; }\n";
	const std::string empty = (dir / "empty").string();
	proc::Options cc;
	cc.args = {"-O2", (dir / "empty.c").string(), "-o", empty};
	if (const auto o = proc::run("cc", "", cc); o.exit_code != 0) {
		std::cerr << "bench: cannot build the empty C program with cc -O2\n" << o.err;
		return 1;
	}

	// The other build tree holds each program at the same place under it.
	const fs::path other = argc > 1 ? argv[1] : "";
	auto other_path = [&](const char *path) { return (other / fs::relative(path, build::binary_dir)).string(); };
	const bool compare =
		!other.empty() && std::all_of(std::begin(all_programs), std::end(all_programs), [&](const Program &p) {
			return access(other_path(p.path).c_str(), X_OK) == 0;
		});

	std::vector<std::string> missed; // the goals missed, each with its figure
	const auto ratio = [](double r) {
		std::ostringstream text;
		text << std::fixed << std::setprecision(3) << r << 'x';
		return text.str();
	};
	std::printf("machine: %s\n\n", machine().c_str());
	std::printf("start-up and a typical run, median of %d runs taken in turn with the empty C program\n", rounds);
	std::printf("%-14s %-14s %10s %10s %8s %14s %8s\n", "program", "build tree", "wall ms", "empty ms", "ratio",
		    "instructions", "ratio");
	const long long empty_instr = instructions(empty, "");
	for (const auto &s : all_programs) {
		const std::string paths[] = {s.path, compare ? other_path(s.path) : ""};
		std::vector<double> floor, mine[2];
		for (const auto &path : paths)
			if (!path.empty())
				proc::run(path, s.input); // warm the page cache
		for (int i = 0; i < rounds; i++) {
			floor.push_back(ms(proc::run(empty, s.input).wall));
			for (int k = 0; k < 2; k++)
				if (!paths[k].empty())
					mine[k].push_back(ms(proc::run(paths[k], s.input).wall));
		}
		for (int k = 0; k < 2; k++) {
			if (paths[k].empty())
				continue;
			const double wall = median(mine[k]) / median(floor);
			const long long instr = instructions(paths[k], s.input);
			const double instr_ratio =
				empty_instr ? static_cast<double>(instr) / static_cast<double>(empty_instr) : 0;
			const auto tree = (k ? other : fs::path(build::binary_dir)).filename();
			std::printf("%-14s %-14s %10.3f %10.3f %8.2f %14lld %8.2f\n", k ? "" : s.name, tree.c_str(),
				    median(mine[k]), median(floor), wall, instr, instr_ratio);
			if (k == 0 && empty_instr && instr_ratio > instructions_goal) // the goals are this build's
				missed.push_back(std::string(s.name) + " instructions " + ratio(instr_ratio) + " > " +
						 ratio(instructions_goal));
		}
	}
	std::printf("%-14s %-14s %10s %10s %8s %14lld\n", "empty C", "", "", "", "", empty_instr);
	if (!empty_instr)
		std::printf("(valgrind not found: no instruction counts)\n");

	// The two sizes take turns, so that a slower spell of a shared machine
	// falls on both.
	constexpr int scale_rounds = 11;
	std::printf("\nscale: calc_ladder fed its passes through a pipe, median of %d runs of each, in turn\n",
		    scale_rounds);
	std::printf("%-8s %10s %14s %14s\n", "passes", "wall ms", "us per pass", "peak KiB");
	const int sizes[2] = {10000, 100000};
	const std::string inputs[2] = {passes(sizes[0]), passes(sizes[1])};
	std::vector<double> walls[2];
	long rss[2] = {};
	for (int i = 0; i < scale_rounds; i++)
		for (int k = 0; k < 2; k++) {
			const auto r = scale_run(inputs[k]);
			walls[k].push_back(r.wall_ms);
			rss[k] = std::max(rss[k], r.peak_kib);
		}
	double wall[2] = {};
	for (int k = 0; k < 2; k++) {
		wall[k] = median(walls[k]);
		std::printf("%-8d %10.1f %14.3f %14ld\n", sizes[k], wall[k], wall[k] * 1000 / sizes[k], rss[k]);
	}
	const bool same_peak = std::abs(rss[1] - rss[0]) <= peak_slack_kib;
	std::printf("100,000 passes take %.2f times 10,000; peak memory %s (within %ld KiB)\n", wall[1] / wall[0],
		    same_peak ? "the same" : "differs", peak_slack_kib);
	if (wall[1] > scale_goal * wall[0])
		missed.push_back("100,000 passes " + ratio(wall[1] / wall[0]) + " of 10,000 > " + ratio(scale_goal));
	if (!same_peak)
		missed.push_back("peak memory grows with the passes");

	std::printf("\nweb page: the web build's zip, unpacked\n");
	web(dir, missed);

	std::printf("\ntracer: the rewriter, as a teacher's page runs it\n");
	tracer(missed);

	if (!empty_instr)
		missed.push_back("no instruction counts: install valgrind");
	std::printf(
		"\ngoals (start-up within %.0f%% of the empty C program's instructions; 100k passes at most %.0fx "
		"10k, same peak memory; the calculator pair's answers in Chromium within web.mjs's goal; each source "
		"traced within tracer.py's): %s\n",
		(instructions_goal - 1) * 100, scale_goal, missed.empty() ? "met" : "MISSED");
	for (const auto &goal : missed)
		std::printf("  missed: %s\n", goal.c_str());
	fs::remove_all(dir);
	return 0;
} catch (const std::exception &e) {
	std::cerr << "bench: " << e.what() << '\n';
	return 1;
}
