// SPDX-License-Identifier: MIT
// Every built program carries the hardening its build asks for, read off its
// ELF headers: position-independent, relocations read-only after start and
// bound at once; and a program with arrays on its stack checks a canary.
#include "needs.hpp"
#include "process.hpp"
#include "programs.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

std::string output_of(const std::string &program, std::vector<std::string> args)
{
	proc::Options options;
	options.args = std::move(args);
	options.deadline = 60s;
	const auto o = proc::run(program, "", options);
	EXPECT_EQ(o.exit_code, 0) << program << ": " << o.err;
	return o.out;
}

bool has(const std::string &text, const char *what) { return text.find(what) != std::string::npos; }

// The programs are ELF files on Linux and the BSDs, and these checks read
// them with binutils; elsewhere they skip, saying so.
#ifdef __ELF__
const char *const not_elf = "";
#else
const char *const not_elf = "the programs are not ELF files here: these checks are for ELF platforms";
#endif

class Elf : public testing::TestWithParam<Program> {};

TEST_P(Elf, IsHardened)
{
	NEEDS(not_elf);
	const std::string path = GetParam().path;
	EXPECT_TRUE(has(output_of("readelf", {"-h", "-W", path}), "DYN (Position-Independent Executable file)"));
	EXPECT_TRUE(has(output_of("readelf", {"-l", "-W", path}), "GNU_RELRO"));
	const auto dynamic = output_of("readelf", {"-d", "-W", path});
	EXPECT_TRUE(has(dynamic, "(FLAGS)") && has(dynamic, "BIND_NOW")) << dynamic;
	EXPECT_TRUE(has(dynamic, "(FLAGS_1)") && has(dynamic, " PIE")) << dynamic;
}

INSTANTIATE_TEST_SUITE_P(All, Elf, testing::ValuesIn(all_programs),
			 [](const auto &p) { return std::string(p.param.name); });

TEST(StackProtector, GuardsArraysOnTheStack)
{
	NEEDS(not_elf);
	// grade_report's main holds its three word fields on the stack.
	const auto main = output_of("objdump", {"-d", "--disassemble=main", program("grade_report").path});
	EXPECT_TRUE(has(main, "<main>:")) << main;
	EXPECT_TRUE(has(main, "__stack_chk_fail")) << main;
}

} // namespace
