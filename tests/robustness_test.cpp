// SPDX-License-Identifier: MIT
// Feeds every program a few hundred generated inputs: numbers at and beyond
// the int range, signs, words, punctuation, white space of every kind, raw
// bytes, one very long line and empty input. Each run must end by itself, not
// by a signal, with status 0 or 1 and at most a one-line message of its own.
//
// The inputs come from a seed, so a failure can be replayed:
//   ROBUSTNESS_SEED=<seed> ROBUSTNESS_CASE=<case> ctest -R Robustness
#include "process.hpp"
#include "programs.hpp"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace std::chrono_literals;

constexpr int cases_per_program = 300;

unsigned env_or(const char *name, unsigned fallback)
{
	const char *v = std::getenv(name);
	return v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

std::string generate(std::mt19937 &rng, int index)
{
	auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
	if (index == 0)
		return "";
	const char *const fixed[] = {"2147483647",  "-2147483648", "2147483648",
				     "-2147483649", "4294967296",  "99999999999999999999999",
				     "+",	    "-",	   "+-1",
				     "--5",	    "0",	   "6",
				     "1.5",	    ".5",	   "007",
				     "1e9",	    "0x1F",	   "6x",
				     "Alpha",	    "S1234567",	   "abcdefghijklmnopqrst"};
	const char *const blanks[] = {" ", "\t", "\n", "\r\n", "\n\n", "  \t ", "\v", "\f", ""};
	std::string s;
	const std::size_t pieces = index == 1 ? 40000 : pick(40);
	for (std::size_t i = 0; i < pieces; i++) {
		switch (pick(6)) {
		case 0: // any int
			s += std::to_string(static_cast<std::int32_t>(rng()));
			break;
		case 1: // menu entries and small numbers
			s += std::to_string(static_cast<int>(pick(12)) - 2);
			break;
		case 2:
			s += fixed[pick(std::size(fixed))];
			break;
		case 3: // a word of letters and punctuation
			for (std::size_t n = 1 + pick(30); n > 0; n--)
				s += static_cast<char>('!' + pick(94));
			break;
		case 4: // raw bytes, NUL and high bytes included
			for (std::size_t n = 1 + pick(8); n > 0; n--)
				s += static_cast<char>(pick(256));
			break;
		default:
			s += blanks[pick(std::size(blanks))];
			break;
		}
		// A long line stays one line: no line ends in it.
		s += index == 1 ? " " : blanks[pick(std::size(blanks))];
	}
	return s;
}

std::string escaped(const std::string &s)
{
	static const char hex[] = "0123456789abcdef";
	std::string out;
	for (const char c : s.substr(0, 2000)) {
		const auto u = static_cast<unsigned char>(c);
		if (c == '\\' || c == '"')
			out += {'\\', c};
		else if (u >= 0x20 && u < 0x7f)
			out += c;
		else
			out += {'\\', 'x', hex[u >> 4], hex[u & 15]};
	}
	return s.size() > 2000 ? out + "... (" + std::to_string(s.size()) + " bytes)" : out;
}

class Robustness : public testing::TestWithParam<Program> {};

TEST_P(Robustness, EndsCleanlyOnGeneratedInput)
{
	const auto &program = GetParam();
	const unsigned seed = env_or("ROBUSTNESS_SEED", 20261216);
	const int only = static_cast<int>(env_or("ROBUSTNESS_CASE", ~0u));
	for (int i = 0; i < cases_per_program; i++) {
		if (only >= 0 && i != only)
			continue;
		std::seed_seq seq{seed, static_cast<unsigned>(i)};
		std::mt19937 rng(seq);
		const std::string input = generate(rng, i);
		proc::Options options;
		options.deadline = 10s;
		const auto o = proc::run(program.path, input, options);

		const auto line_end = o.err.find('\n');
		const bool message_ok = o.err.empty() || (o.err.rfind(std::string(program.name) + ": ", 0) == 0 &&
							  line_end == o.err.size() - 1);
		if (o.timed_out || o.signal != 0 || (o.exit_code != 0 && o.exit_code != 1) || !message_ok)
			ADD_FAILURE() << program.name << " failed on ROBUSTNESS_SEED=" << seed
				      << " ROBUSTNESS_CASE=" << i << (o.timed_out ? ": timed out" : "") << "\n  exit "
				      << o.exit_code << ", signal " << o.signal << "\n  input: \"" << escaped(input)
				      << "\"\n  stderr: " << o.err;
	}
}

INSTANTIATE_TEST_SUITE_P(All, Robustness, testing::ValuesIn(all_programs),
			 [](const auto &p) { return std::string(p.param.name); });

} // namespace
