// SPDX-License-Identifier: MIT
// The programs in the web page, in headless browsers, Chromium and Firefox,
// as a person uses them: each case's input typed at the page's terminal key
// by key, each line once the page waits for it with its prompt shown, and
// the terminal's text compared with what a Linux terminal shows of the same
// typing: the prompts, the echoed answers, the replies and standard error
// (in red), and then the exit status that the page shows. The page is the
// web build's zip, unpacked; a server (server.mjs) serves it on 127.0.0.1
// and drives the browsers, started once for all the cases.
#include "form.hpp"
#include "browser.hpp"
#include "needs.hpp"
#include "transcripts.hpp"
#include "typing.hpp"
#include "zip.hpp"

#include <csignal>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace browser {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const Zip &zip()
{
	static const Zip zip(fs::path(build::web_build_dir) / "zip" / (std::string(build::web_package) + ".zip"), "web",
			     fs::path(build::source_dir) / "packaging/web");
	return zip;
}

// puppeteer-core, which the web build installs for the tests, apart from
// the page's packages.
const fs::path modules = fs::path(build::web_build_dir) / "packaging/web/npm-tests/node_modules";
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

// A field of the server's state, a flat JSON object of its own making.
std::string field(const std::string &name)
{
	const std::string text = transcripts::read_file(state());
	const std::size_t at = text.find("\"" + name + "\":");
	if (at == std::string::npos)
		throw std::runtime_error("no " + name + " in " + state().string() + ": " + text);
	const std::size_t start = text.find_first_not_of('"', at + name.size() + 3);
	return text.substr(start, text.find_first_of("\",}", start) - start);
}

class Browsers : public Form {
public:
	std::string name() const override { return "browser"; }
	std::vector<std::string> feeds() const override { return {"chromium", "firefox"}; }
	std::string missing(const std::string &feed) const override
	{
		return needs::joined({zip().missing(), needs::missing(tool("node")),
				      feed.empty() ? "" : needs::missing(tool(browser_named(feed).tool))});
	}
	std::string prepare() const override
	{
		if (auto why = missing(""); !why.empty())
			return why;
		clean();
		const fs::path unpacked = zip().unpack(folder() / "page", [](const Program &p) {
			return "programs/" + std::string(p.name) + ".wasm";
		});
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
							 transcripts::read_file(folder() / "server.log"));
			}
			std::this_thread::sleep_for(50ms);
		}
		return "";
	}
	void clean() const override
	{
		if (fs::exists(state())) {
			const auto pid = static_cast<pid_t>(std::stol(field("pid")));
			kill(pid, SIGTERM);
			for (int i = 0; i < 600 && kill(pid, 0) == 0; i++)
				std::this_thread::sleep_for(50ms);
		}
		Form::clean();
	}
	proc::Outcome run(const Program &, std::string_view, const proc::Options &, const std::string &) const override
	{
		throw std::logic_error("the page runs its programs through its terminal alone");
	}
	bool takes_arguments() const override { return false; }
	bool posix_streams() const override { return false; }
	void expect(const Program &p, const Case &c, const std::string &feed) const override;
};

void Browsers::expect(const Program &p, const Case &c, const std::string &feed) const
{
	// Each line is typed where the program waits for it, the cursor's line
	// then its prompt. Typing a long line key by key takes minutes: it is
	// pasted. Many lines are pasted at the first prompt, all at once, typed
	// ahead as a paste types them: only that first step is planned.
	const std::vector<std::string> lines = typing::lines(c.input);
	const bool many = lines.size() > 100;
	const typing::Plan plan = typing::plan(p.path, c.input, many ? 1 : lines.size());
	// The table holds for what is typed.
	const std::string err = c.err.empty() ? "" : std::string(p.name) + ": " + c.err;
	ASSERT_EQ(plan.out, c.out + err);
	ASSERT_EQ(plan.exit_code, c.exit_code);
	const auto prompt = [](const std::string &screen) { return rendered(screen.substr(screen.rfind('\n') + 1)); };
	std::string steps;
	if (many && !plan.steps.empty()) {
		std::string input;
		for (const auto &line : lines)
			input += line;
		steps = "{\"line\": " + json(input) + ", \"prompt\": " + json(prompt(plan.steps.front().screen)) +
			", \"paste\": true},";
	} else {
		for (const auto &step : plan.steps)
			steps += "{\"line\": " + json(step.line) + ", \"prompt\": " + json(prompt(step.screen)) +
				 (step.line.size() > 80 ? ", \"paste\": true" : "") + "},";
	}
	steps = "[" + steps + (c.input_held_open ? "{\"ended\": true}]" : "{\"end\": true}]");

	const Shown page = drive(feed, "index.html?program=" + std::string(p.name), steps);
	ASSERT_EQ(page.failure, "");
	EXPECT_EQ(page.screen, rendered(plan.screen));
	EXPECT_EQ(page.status, std::string(p.name) + " ended: exit status " + std::to_string(c.exit_code) + ".");
	std::string red;
	for (const char ch : err)
		if (ch != '\n')
			red += ch;
	EXPECT_EQ(page.red, red);
	EXPECT_EQ(page.errors, "");
	EXPECT_EQ(page.outside, "");
}

} // namespace

fs::path page() { return this_form().folder() / "page" / build::web_package; }

Shown drive(const std::string &browser, const std::string &query, const std::string &steps)
{
	proc::Options options;
	options.args = {(scripts / "ask.mjs").string(), field("url")};
	options.deadline = 300s;
	const std::string job = "{\"browser\": " + json(browser_named(browser).puppeteer) +
				", \"query\": " + json(query) + ", \"steps\": " + steps + "}";
	const auto o = proc::run(tool("node").path, job, options);
	if (o.exit_code != 0)
		throw std::runtime_error("the browsers' server did not answer: " + o.err);
	const std::pair<const char *, std::string Shown::*> fields[] = {
		{"screen", &Shown::screen},	    {"red", &Shown::red},	{"state", &Shown::state},
		{"status", &Shown::status},	    {"text", &Shown::text},	{"focused", &Shown::focused},
		{"accessible", &Shown::accessible}, {"errors", &Shown::errors}, {"outside", &Shown::outside},
		{"failure", &Shown::failure}};
	Shown shown;
	for (std::size_t at = 0; at < o.out.size();) {
		const std::size_t name_end = o.out.find('\0', at);
		const std::size_t value_end = o.out.find('\0', name_end + 1);
		if (name_end == std::string::npos || value_end == std::string::npos)
			throw std::runtime_error("the browsers' server answered in no known form: " + o.out);
		const std::string name = o.out.substr(at, name_end - at);
		for (const auto &[label, member] : fields)
			if (name == label)
				shown.*member = o.out.substr(name_end + 1, value_end - name_end - 1);
		at = value_end + 1;
	}
	return shown;
}

std::string json(std::string_view text)
{
	static const char hex[] = "0123456789abcdef";
	std::string out = "\"";
	for (const char c : text) {
		const auto u = static_cast<unsigned char>(c);
		if (c == '"' || c == '\\')
			out += {'\\', c};
		else if (u < 0x20)
			out += std::string("\\u00") + hex[u >> 4] + hex[u & 15];
		else
			out += c;
	}
	return out + "\"";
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
