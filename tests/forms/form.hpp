// SPDX-License-Identifier: MIT
// A form that the programs ship in: the build tree, an install, the Debian
// package, the Windows zip under wine, the web page under node and in
// browsers. Each form's test program runs every program's dialogue cases
// (cases/) in that form, the checks that every program shares (shared.cpp),
// and the checks in the form's own folder. forms/<form>/form.cpp defines
// this_form(), and main.cpp starts the test program.
#pragma once

#include "case.hpp"
#include "process.hpp"
#include "programs.hpp"

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// One case of one program, in one variant of a form.
struct FormCase {
	const Program *program;
	const Case *c;
	std::string variant;
};
void PrintTo(const FormCase &r, std::ostream *os);

class Form {
public:
	virtual ~Form() = default;
	virtual std::string name() const = 0;
	// Why the programs cannot run in this form here, in `variant`
	// ("" if they can): a tool or a build that is missing.
	virtual std::string missing(const std::string &variant) const;
	// Makes the form ready for its tests, which ctest does first, once
	// (the test <form>.prepare). Returns why nothing could be made ready,
	// or ""; throws when something goes wrong.
	virtual std::string prepare() const = 0;
	// Removes what prepare() made (the test <form>.clean).
	virtual void clean() const;
	// The variants of this form that run each case, named for the tests'
	// names: the line ends fed to the Windows programs, the browser that
	// shows the web page. One variant, unnamed, by default.
	virtual std::vector<std::string> variants() const { return {""}; }
	// Runs `p` in this form, in `variant`, on `input`.
	virtual proc::Outcome run_program(const Program &p, std::string_view input, const proc::Options &options,
					  const std::string &variant) const = 0;
	// `text` as this form's programs write it.
	virtual std::string shown(std::string_view text) const { return std::string(text); }
	// Checks that `p`, in `variant`, given `c`'s input, gives what the case
	// says (GoogleTest's EXPECTs): by default, what run_program() gives.
	virtual void expect(const Program &p, const Case &c, const std::string &variant) const;
	// The cases that this form runs: by default, every case of every table
	// for each of its programs, in each variant.
	virtual std::vector<FormCase> cases() const;
	// Whether run_program() can pass the programs arguments.
	virtual bool takes_arguments() const { return true; }
	// Whether the programs' standard streams can be closed, or opened on a
	// directory or a full device.
	virtual bool posix_streams() const { return true; }
	// The folder that prepare() makes, in the build tree.
	std::filesystem::path folder() const;
};

// The form of this test program.
const Form &this_form();

// A form whose programs are native executables, run as they are.
class NativeForm : public Form {
public:
	// Where the program is in this form.
	virtual std::string path(const Program &p) const = 0;
	proc::Outcome run_program(const Program &p, std::string_view input, const proc::Options &options,
				  const std::string &variant) const override;
};
