// SPDX-License-Identifier: MIT
// What every form does unless it says otherwise: its folder in the build
// tree, and each case run as a process and compared whole.
#include "form.hpp"

#include <gtest/gtest.h>

std::filesystem::path Form::folder() const { return std::filesystem::path(build::forms_dir) / name(); }

void Form::clean() const { std::filesystem::remove_all(folder()); }

std::string Form::missing(const std::string &) const { return ""; }

std::vector<FormCase> Form::cases() const
{
	std::vector<FormCase> all;
	for (const auto &table : cases::tables())
		for (const auto name : table.programs)
			for (const auto &c : table.cases)
				for (const auto &variant : variants())
					all.push_back({&program(name), &c, variant});
	return all;
}

void Form::expect(const Program &p, const Case &c, const std::string &variant) const
{
	proc::Options options;
	options.hold_stdin_open = c.input_held_open;
	const auto o = run_program(p, c.input, options, variant);
	EXPECT_EQ(o.out, shown(c.out));
	EXPECT_EQ(o.err, shown(c.err.empty() ? "" : std::string(p.name) + ": " + c.err));
	EXPECT_EQ(o.exit_code, c.exit_code);
	EXPECT_EQ(o.signal, 0);
	EXPECT_FALSE(o.timed_out);
}

proc::Outcome NativeForm::run_program(const Program &p, std::string_view input, const proc::Options &options,
				      const std::string &) const
{
	return proc::run(path(p), input, options);
}
