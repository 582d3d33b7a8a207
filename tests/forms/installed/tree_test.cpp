// SPDX-License-Identifier: MIT
// The install as README.md shows it: every program, page and document under
// the prefix, and the programs stripped.
#include "form.hpp"
#include "installed.hpp"
#include "needs.hpp"
#include "tree.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Install, PutsProgramsAndPagesUnderThePrefix) { expect_complete_tree(install_prefix()); }

// Installed with --strip: no symbol table is left, read off the ELF file
// where the programs are ELF files.
TEST(Install, StripsThePrograms)
{
#ifdef __ELF__
	for (const auto &p : all_programs) {
		proc::Options options;
		options.args = {"--section-headers", (install_prefix() / "bin" / p.name).string()};
		const auto o = proc::run("readelf", "", options);
		EXPECT_EQ(o.exit_code, 0) << o.err;
		EXPECT_EQ(o.out.find(".symtab"), std::string::npos) << p.name;
	}
#else
	NEEDS("the programs are not ELF files here: this check is for ELF platforms");
#endif
}

} // namespace
