// SPDX-License-Identifier: MIT
// The programs in the web page, in headless Chromium and Firefox, used as
// a person uses them. Each case's input is typed at the page's terminal,
// key by key, each line once the page waits for it with its prompt shown.
// The terminal must then show what a Linux terminal shows of the same
// typing, standard error in red. Then the page must show the exit status.
// The page is the web build's zip, unpacked. A server (server.mjs) serves
// it on 127.0.0.1 and drives the browsers, started once for all the cases.
#include "form.hpp"
#include "browser.hpp"
#include "files.hpp"
#include "needs.hpp"
#include "typing.hpp"
#include "web_build.hpp"

#include <csignal>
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

// The browsers: as the tests name them, as puppeteer does, and the tool.
struct Browser {
	const char *name, *puppeteer, *tool;
};
const Browser browsers[] = {{"chromium", "chrome", "chromium"}, {"firefox", "firefox", "firefox-esr"}};

const Browser &browser_named(const std::string &name)
{
	for (const auto &b : browsers)
		if (name == b.name)
			return b;
	throw std::invalid_argument("no such browser: " + name);
}

fs::path state() { return this_form().folder() / "server.json"; }

// The server's state: its address ("url") and process ID ("pid").
nlohmann::json server_state() { return nlohmann::json::parse(read_file(state())); }

class Browsers : public Form {
public:
	std::string name() const override { return "browser"; }
	std::vector<std::string> variants() const override { return {"chromium", "firefox"}; }
	std::string missing(const std::string &variant) const override
	{
		return needs::joined({zip().missing(), needs::missing(tool("node")),
				      variant.empty() ? "" : needs::missing(tool(browser_named(variant).tool))});
	}
	std::string prepare() const override
	{
		if (auto why = missing(""); !why.empty())
			return why;
		clean();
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
						 state().string()};
		std::string started;
		for (const auto &b : browsers)
			if (needs::missing(tool(b.tool)).empty()) {
				args.push_back(std::string(b.puppeteer) + "=" + tool(b.tool).path);
				started += std::string(started.empty() ? "" : " and ") + b.name;
			}
		if (started.empty())
			return needs::joined({needs::missing(tool("chromium")), needs::missing(tool("firefox-esr"))});
		proc::Options options;
		options.args = args;
		const auto o = proc::run("sh", "", options);
		if (o.exit_code != 0)
			throw std::runtime_error("cannot start the browsers' server: " + o.err);
		const auto pid = static_cast<pid_t>(std::stol(o.out));
		for (const auto until = std::chrono::steady_clock::now() + 120s; !fs::exists(state());) {
			if (kill(pid, 0) != 0 || std::chrono::steady_clock::now() > until) {
				kill(pid, SIGTERM);
				throw std::runtime_error("the browsers' server did not start " + started + ":\n" +
							 read_file(folder() / "server.log"));
			}
			std::this_thread::sleep_for(50ms);
		}
		return "";
	}
	void clean() const override
	{
		if (fs::exists(state())) {
			const auto pid = server_state().at("pid").get<pid_t>();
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
};

void Browsers::expect(const Program &p, const Case &c, const std::string &variant) const
{
	// Each line is typed where the program waits for it, after its prompt.
	// A long line is pasted: typed key by key, it takes minutes. Many lines
	// are pasted at the first prompt, all at once, so only that step is
	// planned.
	const std::vector<std::string> lines = typing::lines(c.input);
	const bool many = lines.size() > 100;
	const typing::Plan plan = typing::plan(p.path, c.input, many ? 1 : lines.size());
	// The table holds for what is typed.
	const std::string err = c.err.empty() ? "" : std::string(p.name) + ": " + c.err;
	ASSERT_EQ(plan.out, c.out + err);
	ASSERT_EQ(plan.exit_code, c.exit_code);
	const auto prompt = [](const std::string &screen) { return rendered(screen.substr(screen.rfind('\n') + 1)); };
	auto steps = nlohmann::json::array();
	if (many && !plan.steps.empty()) {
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

	const Shown page = drive(variant, "index.html?program=" + std::string(p.name), steps);
	ASSERT_EQ(page.failure, "");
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

} // namespace

fs::path page() { return this_form().folder() / "page" / build::web_package; }

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Shown, screen, red, state, status, text, focused, accessible,
						inline_script, link, saved_name, saved_text, in_view, notice, source,
						marked, highlighted, pair_link, source_place, errors, outside,
						requested, accessibility, failure)

Shown drive(const std::string &browser, const std::string &query, const nlohmann::json &steps)
{
	proc::Options options;
	options.args = {(scripts / "ask.mjs").string(), server_state().at("url").get<std::string>()};
	options.deadline = 300s;
	const nlohmann::json job = {{"browser", browser_named(browser).puppeteer}, {"query", query}, {"steps", steps}};
	// A byte that is not UTF-8 goes as U+FFFD, as a browser would read it.
	const auto o = proc::run(tool("node").path, job.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
				 options);
	if (o.exit_code != 0)
		throw std::runtime_error("the browsers' server did not answer: " + o.err);
	return nlohmann::json::parse(o.out).get<Shown>();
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
