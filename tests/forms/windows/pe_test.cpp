// SPDX-License-Identifier: MIT
// The Windows programs as the zip holds them, read off their PE headers and
// resources; no wine needed. Linked statically, a program imports from
// Windows' own DLLs alone, so it runs on a machine with nothing installed;
// it asks for the address space randomisation and non-executable data that
// Windows offers; and it carries the version information and manifest that
// Windows shows and heeds.
#include "files.hpp"
#include "needs.hpp"
#include "windows.hpp"

#include <gtest/gtest.h>

namespace {

class Exe : public testing::TestWithParam<Program> {};

TEST_P(Exe, NeedsOnlyWindowsAndIsHardened)
{
	const Tool &objdump = tool("x86_64-w64-mingw32-objdump");
	NEEDS(windows::missing_download(), needs::missing(objdump));
	proc::Options options;
	options.args = {"-p", windows::exe(GetParam())};
	const auto o = proc::run(objdump.path, "", options);
	ASSERT_EQ(o.exit_code, 0) << o.err;
	std::vector<std::string> dlls;
	for (std::size_t at = 0; (at = o.out.find("DLL Name: ", at)) != std::string::npos;) {
		at += 10;
		dlls.push_back(o.out.substr(at, o.out.find('\n', at) - at));
	}
	EXPECT_FALSE(dlls.empty()) << o.out;
	for (const auto &dll : dlls)
		EXPECT_TRUE(dll == "KERNEL32.dll" || dll == "msvcrt.dll" || dll == "ADVAPI32.dll") << dll;
	for (const char *flag : {"DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"})
		EXPECT_NE(o.out.find(flag), std::string::npos) << flag;
}

// A string as the version resource holds it, in UTF-16LE.
std::string utf16(std::string_view ascii)
{
	std::string wide;
	for (const char c : ascii)
		wide += {c, '\0'};
	return wide;
}

// Explorer's Properties, Details, shows a program's version resource: its
// fixed version numbers and its strings must be the build's version and the
// program's own name; and its manifest asks for no more rights than the
// user's.
TEST_P(Exe, CarriesTheVersionAndAManifest)
{
	NEEDS(windows::missing_download());
	const std::string bytes = read_file(windows::exe(GetParam()));
	// VS_FIXEDFILEINFO: its signature, its structure version, then the file
	// version as two 32-bit words, major.minor and patch.tweak.
	const std::size_t fixed = bytes.find("\xBD\x04\xEF\xFE");
	ASSERT_NE(fixed, std::string::npos) << "no version resource";
	ASSERT_LE(fixed + 16, bytes.size());
	const auto word = [&](std::size_t at) {
		return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
		       static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8U;
	};
	const std::string numbers = std::to_string(word(fixed + 10)) + "." + std::to_string(word(fixed + 8)) + "." +
				    std::to_string(word(fixed + 14));
	EXPECT_EQ(numbers, build::version);
	for (const std::string &value :
	     {std::string(build::version), std::string(GetParam().name) + ".exe", std::string(build::project_title)})
		EXPECT_NE(bytes.find(utf16(value)), std::string::npos) << value;
	EXPECT_NE(bytes.find("<requestedExecutionLevel level=\"asInvoker\""), std::string::npos);
	EXPECT_EQ(bytes.find("activeCodePage"), std::string::npos); // the console's code page stays the user's
}

INSTANTIATE_TEST_SUITE_P(All, Exe, testing::ValuesIn(all_programs),
			 [](const auto &p) { return std::string(p.param.name); });

} // namespace
