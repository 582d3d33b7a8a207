// SPDX-License-Identifier: MIT
// The programs in the web page, in headless Chromium and Firefox, used as
// a person uses them: a case's input is typed at the page's terminal, each
// line once the page waits for it with its prompt shown. The terminal must
// then show what a Linux terminal shows of the same typing, standard error
// in red, and the page the exit status.
//
// Every case of every table runs under node already, in the page's own
// runtime (the web form). Here run the cases that reach the page's own code
// each in another way: the list below. The page of each program opens once
// in each browser; its cases run one after another in it, each after "Run
// again". The page's other behaviour is tested in tests/page/.
//
// The page is the web build's zip, unpacked. A server (server.mjs) serves
// it on 127.0.0.1 and drives the browsers, started once for all the cases.
// The page's own tests (tests/page/) take the unpacked page from here too.
#include "form.hpp"
#include "browser.hpp"
#include "files.hpp"
#include "needs.hpp"
#include "typing.hpp"
#include "web_build.hpp"

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace browser {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using web_build::zip;
const fs::path modules = web_build::test_modules();
const fs::path scripts = fs::path(build::source_dir) / "tests/forms/browser";

// How a case's input reaches the page: each line typed at its prompt, key
// by key (a line of more than 80 characters pasted: typed, it takes
// minutes); or all the lines pasted at once, at the first prompt.
enum class How { AtPrompts, Pasted };

// The cases that the browsers run, and the way of the page's that each
// reaches.
const struct {
	const char *program, *name;
	How how;
	const char *why;
} chosen[] = {
	{"calc_ladder", "worked run of two passes", How::AtPrompts, "each answer typed at its prompt"},
	{"calc_switch", "answers on one line, last without a line end", How::AtPrompts,
	 "answers typed ahead on one line, handed over by Ctrl-D in the middle of the line"},
	{"calc_switch", "blank lines and tabs", How::AtPrompts, "empty lines, and a tab"},
	{"calc_ladder", "many passes on one stream", How::Pasted, "2,000 answers, pasted"},
	{"calc_ladder", "end at num2", How::AtPrompts, "Ctrl-D in the middle of a line, then at a prompt"},
	{"grade_report", "record after the prompts", How::Pasted, "several lines pasted at once"},
	{"grade_report", "all on one line", How::AtPrompts, "four answers typed ahead at the first prompt"},
	{"grade_report", "very long word", How::AtPrompts, "a line of 100,000 characters, wider than the terminal"},
	{"grade_report", "names with a wide character and a combining mark", How::AtPrompts,
	 "a character two columns wide, and a combining mark"},
	{"proverb_reply", "9", How::AtPrompts, "one answer, and a reply with a line end"},
	{"proverb_reply", "no input", How::AtPrompts, "Ctrl-D at the prompt, and standard error in red"},
	{"proverb_reply", "empty lines first", How::AtPrompts, "Enter on empty lines"},
	{"pay_advice", "advises credit card and nothing else", How::AtPrompts, "a program that reads nothing"},
};

// The browsers (build.hpp): as the tests name them, the tool that runs
// each, and as puppeteer names them.
struct Browser {
	const char *name, *tool, *puppeteer;
};
const Browser browsers[] = {BUILD_BROWSERS};

const Browser &browser_named(const std::string &name)
{
	for (const auto &b : browsers)
		if (name == b.name)
			return b;
	throw std::invalid_argument("no such browser: " + name);
}

// The server's address ("url"), process ID ("pid") and the page's folder
// ("page"), which the page's own tests read; or, where the form cannot be
// prepared here, why not ("missing").
fs::path server_file() { return this_form().folder() / "server.json"; }
nlohmann::json server() { return nlohmann::json::parse(read_file(server_file())); }

class Browsers : public Form {
public:
	std::string name() const override { return "browser"; }
	std::vector<std::string> variants() const override
	{
		std::vector<std::string> names;
		for (const auto &b : browsers)
			names.push_back(b.name);
		return names;
	}
	std::string missing(const std::string &variant) const override
	{
		return needs::joined({zip().missing(), needs::missing(tool("node")),
				      variant.empty() ? "" : needs::missing(tool(browser_named(variant).tool))});
	}
	std::vector<FormCase> cases() const override
	{
		std::vector<FormCase> all;
		for (const auto &c : chosen)
			for (const auto &variant : variants())
				all.push_back({&program(c.program), &cases::named(c.program, c.name), variant});
		return all;
	}
	std::string prepare() const override
	{
		clean();
		fs::create_directories(folder());
		std::string why = missing("");
		if (why.empty())
			why = start();
		if (!why.empty())
			std::ofstream(server_file()) << nlohmann::json{{"missing", why}}.dump() << '\n';
		return why;
	}
	void clean() const override
	{
		if (fs::exists(server_file()) && server().contains("pid")) {
			const auto pid = server().at("pid").get<pid_t>();
			kill(pid, SIGTERM);
			for (int i = 0; i < 600 && kill(pid, 0) == 0; i++)
				std::this_thread::sleep_for(50ms);
		}
		Form::clean();
	}
	proc::Outcome run_program(const Program &, std::string_view, const proc::Options &,
				  const std::string &) const override
	{
		throw std::logic_error("the page runs its programs through its terminal alone");
	}
	bool takes_arguments() const override { return false; }
	bool posix_streams() const override { return false; }
	void expect(const Program &p, const Case &c, const std::string &variant) const override;

private:
	// Unpacks the page and starts the server, which writes server.json once
	// it is up; or says why it cannot.
	std::string start() const
	{
		const fs::path unpacked = zip().unpack(folder() / "page", web_build::program_file);
		if (!fs::exists(modules / "puppeteer-core"))
			throw std::runtime_error("puppeteer-core is not in " + modules.string() +
						 ": run `cmake --workflow --preset web`");
		// The server runs on after this test, for the cases; its output goes
		// to a log, so that ctest waits for none of it.
		std::vector<std::string> args = {"-c",
						 "\"$@\" >\"$0\" 2>&1 & echo $!",
						 (folder() / "server.log").string(),
						 tool("node").path,
						 (scripts / "server.mjs").string(),
						 modules.string(),
						 unpacked.string(),
						 server_file().string()};
		std::string started;
		for (const auto &b : browsers)
			if (needs::missing(tool(b.tool)).empty()) {
				args.push_back(std::string(b.puppeteer) + "=" + tool(b.tool).path);
				started += std::string(started.empty() ? "" : " and ") + b.name;
			}
		if (started.empty()) {
			std::string why;
			for (const auto &b : browsers)
				why = needs::joined({why, needs::missing(tool(b.tool))});
			return why;
		}
		proc::Options options;
		options.args = args;
		const auto o = proc::run("sh", "", options);
		if (o.exit_code != 0)
			throw std::runtime_error("cannot start the browsers' server: " + o.err);
		const auto pid = static_cast<pid_t>(std::stol(o.out));
		for (const auto until = std::chrono::steady_clock::now() + 120s; !fs::exists(server_file());) {
			if (kill(pid, 0) != 0 || std::chrono::steady_clock::now() > until) {
				kill(pid, SIGTERM);
				throw std::runtime_error("the browsers' server did not start " + started + ":\n" +
							 read_file(folder() / "server.log"));
			}
			std::this_thread::sleep_for(50ms);
		}
		return "";
	}
};

void Browsers::expect(const Program &p, const Case &c, const std::string &variant) const
{
	How how = How::AtPrompts;
	for (const auto &choice : chosen)
		if (p.name == std::string_view(choice.program) && c.name == choice.name)
			how = choice.how;
	// Each line is typed where the program waits for it, after its prompt;
	// pasted lines all go at the first prompt, so only that step is planned.
	const std::vector<std::string> lines = typing::lines(c.input);
	const typing::Plan plan = typing::plan(p.path, c.input, how == How::Pasted ? 1 : lines.size());
	// The table holds for what is typed.
	const std::string err = c.err.empty() ? "" : std::string(p.name) + ": " + c.err;
	ASSERT_EQ(plan.out, c.out + err);
	ASSERT_EQ(plan.exit_code, c.exit_code);
	const auto prompt = [](const std::string &screen) { return rendered(screen.substr(screen.rfind('\n') + 1)); };
	auto steps = nlohmann::json::array();
	if (how == How::Pasted && !plan.steps.empty()) {
		std::string input;
		for (const auto &line : lines)
			input += line;
		steps.push_back({{"line", input}, {"prompt", prompt(plan.steps.front().screen)}, {"paste", true}});
	} else {
		for (const auto &step : plan.steps)
			steps.push_back({{"line", step.line},
					 {"prompt", prompt(step.screen)},
					 {"paste", step.line.size() > 80}});
	}
	steps.push_back({{c.input_held_open ? "ended" : "end", true}});

	const Shown page = drive(variant, p.name, steps);
	EXPECT_EQ(page.screen, rendered(plan.screen));
	EXPECT_EQ(page.status, std::string(p.name) + " ended: exit status " + std::to_string(c.exit_code) + ".");
	std::string red;
	for (const char ch : err)
		if (ch != '\n')
			red += ch;
	EXPECT_EQ(page.red, red);
	EXPECT_EQ(page.errors, std::vector<std::string>{});
	EXPECT_EQ(page.outside, std::vector<std::string>{});
}

// Every program of the build is among the cases chosen, so that each opens
// in the browsers once at least.
TEST(Chosen, HoldEveryProgram)
{
	for (const auto &p : all_programs) {
		bool found = false;
		for (const auto &c : chosen)
			found = found || p.name == std::string_view(c.program);
		EXPECT_TRUE(found) << p.name << " has no case in the browsers' list (tests/forms/browser/form.cpp)";
	}
}

} // namespace

fs::path page() { return this_form().folder() / "page" / build::web_package; }

Shown answer(const nlohmann::json &j)
{
	if (j.contains("failure"))
		throw std::runtime_error("the browsers' server failed: " + j.at("failure").get<std::string>());
	const char *const fields[] = {"screen", "red", "status", "errors", "outside"};
	for (const auto &[key, value] : j.items())
		if (std::find(std::begin(fields), std::end(fields), key) == std::end(fields))
			throw std::runtime_error("the browsers' server answered a field that nobody reads: " + key);
	for (const char *field : fields)
		if (!j.contains(field))
			throw std::runtime_error(std::string("the browsers' server did not answer the field ") + field);
	return {j.at("screen"), j.at("red"), j.at("status"), j.at("errors"), j.at("outside")};
}

Shown drive(const std::string &browser, const std::string &program, const nlohmann::json &steps)
{
	proc::Options options;
	options.args = {(scripts / "ask.mjs").string(), server().at("url").get<std::string>()};
	options.deadline = 300s;
	const nlohmann::json job = {
		{"browser", browser_named(browser).puppeteer}, {"program", program}, {"steps", steps}};
	// A byte that is not UTF-8 goes as U+FFFD, as a browser would read it.
	const auto o = proc::run(tool("node").path, job.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
				 options);
	if (o.exit_code != 0)
		throw std::runtime_error("the browsers' server did not answer: " + o.err);
	return answer(nlohmann::json::parse(o.out));
}

std::string rendered(std::string_view text)
{
	std::string out, gap;
	std::size_t column = 0;
	for (const char c : text) {
		if (c == '\n') {
			out += '\n';
			gap.clear();
			column = 0;
		} else if (c == '\t') {
			do
				gap += '\x01';
			while (++column % 8 != 0);
		} else {
			out += gap + c;
			gap.clear();
			// A character's first byte takes a column; UTF-8's others do not.
			if ((static_cast<unsigned char>(c) & 0xc0) != 0x80)
				column++;
		}
	}
	return out;
}

} // namespace browser

const Form &this_form()
{
	static const browser::Browsers form;
	return form;
}
