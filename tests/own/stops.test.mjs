// SPDX-License-Identifier: MIT
// A teacher's program that stops abnormally ends on the page that
// page/make-page.py makes as its native build ends: a division by zero,
// abort(), a failed assert, an exception of the library's (std::stoi) and a
// recursion that overflows the call stack each write what the native build
// writes, and end with the exit status that a shell reports for the
// native build's signal. A long double is written as natively. main's
// value is cut to 8 bits, as the shell cuts it. The page says in words
// what stopped the program and at which line, and marks the line;
// standard error shows in red.
//
// The table is the native build's behaviour, which the first test checks,
// with the C++ compiler of this build, in the teacher's folder: what each
// program writes, and what a terminal shows of its run, the answers
// echoed, standard error with the rest.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { constants, tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { serve } from "../support/browsers.mjs";
import { course, ended, facts, inEachBrowser, made, makePage, poll, visit } from "./own.mjs";

const terminate = (type, what) => `terminate called after throwing an instance of '${type}'\n  what():  ${what}\n`;
const cases = [
	{
		program: "divide",
		input: "7\n0\n",
		out: "Dividend: Divisor: ",
		err: "",
		screen: "Dividend: 7\nDivisor: 0\n",
		signal: "SIGFPE",
		words: "integer division by zero",
		line: 12,
	},
	{
		program: "give_up",
		input: "no\n",
		out: "Go on? ",
		err: "Giving up.\n",
		screen: "Go on? no\nGiving up.\n",
		signal: "SIGABRT",
		words: "abort() was called",
		line: 14,
	},
	{
		program: "count_down",
		input: "-3\n",
		out: "Start: ",
		err: "count_down: count_down.cpp:11: int main(): Assertion `start > 0' failed.\n",
		screen: "Start: -3\ncount_down: count_down.cpp:11: int main(): Assertion `start > 0' failed.\n",
		signal: "SIGABRT",
		words: "an assertion failed",
		line: 11,
	},
	{
		program: "twice",
		input: "abc\n",
		out: "Number: ",
		err: terminate("std::invalid_argument", "stoi"),
		screen: `Number: abc\n${terminate("std::invalid_argument", "stoi")}`,
		signal: "SIGABRT",
		words: "an exception was thrown and not caught",
		line: 11,
	},
	{
		program: "twice",
		input: "99999999999\n",
		out: "Number: ",
		err: terminate("std::out_of_range", "stoi"),
		screen: `Number: 99999999999\n${terminate("std::out_of_range", "stoi")}`,
		signal: "SIGABRT",
		words: "an exception was thrown and not caught",
		line: 11,
	},
	{
		program: "depth",
		input: "",
		out: "Going down.\n",
		err: "",
		screen: "Going down.\n",
		signal: "SIGSEGV",
		words: "the call stack overflowed (a recursion too deep)",
		line: 9,
	},
	{ program: "third", input: "2.5\n", out: "Number: A third: 0.833333\n", err: "", screen: "Number: 2.5\nA third: 0.833333\n", signal: null },
	// main's value, as the shell reports it: its low 8 bits.
	...[["3", 3], ["-1", 255], ["256", 0], ["-2147483648", 0]].map(([given, status]) => ({
		program: "given_status",
		input: `${given}\n`,
		out: "Status: ",
		err: "",
		screen: `Status: ${given}\n`,
		signal: null,
		status,
	})),
].map((c) => ({ ...c, status: c.status ?? (c.signal ? 128 + constants.signals[c.signal] : 0) }));
const programs = [...new Set(cases.map((c) => c.program))];
const page = join(made, "page");

// How a run ended, as a shell reports it: its exit status, or 128 + the
// number of the signal that ended it.
const statusOf = (run) => run.status ?? 128 + constants.signals[run.signal];
const about = (c) => `${c.program} on ${JSON.stringify(c.input)}`;

// Runs `command` with `args` on the case's input, to its end, under a
// deadline: what it wrote and how it ended must be the table's.
function ranAsNatively(c, command, args) {
	const run = spawnSync(command, args, { input: c.input, encoding: "utf8", timeout: 60000 });
	if (run.error) throw run.error;
	assert.deepEqual({ out: run.stdout, err: run.stderr, status: statusOf(run) }, { out: c.out, err: c.err, status: c.status }, about(c));
}

test("built natively in the teacher's folder, each program does what the table says", () => {
	const built = mkdtempSync(join(tmpdir(), "native "));
	after(() => rmSync(built, { recursive: true, force: true }));
	for (const program of programs) {
		const compiled = spawnSync(facts.cxx, ["-std=c++20", "-o", join(built, program), `${program}.cpp`], { cwd: course, encoding: "utf8" });
		assert.equal(compiled.status, 0, compiled.stderr);
	}
	for (const c of cases) ranAsNatively(c, join(built, c.program), []);
});

test("on the page that the command makes, run under node, each program does what its native build does", () => {
	const run = makePage(...programs.map((p) => `${p}.cpp`), "-o", made);
	assert.equal(run.status, 0, run.stderr);
	// node takes the page's scripts for modules through a package.json above
	// the page's folder.
	writeFileSync(join(made, "package.json"), '{"type": "module"}\n');
	const runner = join(facts.source_dir, "tests", "forms", "web", "run.mjs");
	for (const c of cases) ranAsNatively(c, facts.tools.node.path, [runner, page, join(page, "programs", `${c.program}.wasm`)]);
});

// In the page at `base`, each case typed by a link, the program's end as
// the page says it: the status line, the line marked where it stopped and
// the source's words of it, and what the terminal shows in red.
async function stops(browser, base) {
	for (const c of cases) {
		const url = `${base}index.html?program=${c.program}&input=${encodeURIComponent(c.input)}`;
		await visit(browser, url, async (tab) => {
			const shown = await ended(tab);
			const status = c.signal
				? `${c.program} stopped: ${c.words}, at line ${c.line}; exit status ${c.status} (${c.signal}).`
				: `${c.program} ended: exit status ${c.status}.`;
			assert.equal(shown.status, status, about(c));
			assert.equal(shown.red, c.err.replaceAll("\n", ""), about(c));
			assert.equal(shown.text, c.screen, about(c));
			const marked = await poll(tab, "what ran", () => {
				const note = document.querySelector(".program .trace")?.textContent ?? "";
				const lines = [...document.querySelectorAll(".program [data-stopped]")].map((e) => Number(e.dataset.line));
				return document.querySelector(".program [data-ran]") && { note, lines };
			});
			const said = c.signal ? `the program stopped at line ${c.line}: ${c.words}.` : "the program ended.";
			assert.ok(marked.note.includes(said), `${about(c)}: ${marked.note}`);
			assert.deepEqual(marked.lines, c.signal ? [c.line] : [], about(c));
		});
	}
}

test("in each browser, the page says what stopped each program, at which line, and marks it", async (t) => {
	const server = await serve(page);
	try {
		await inEachBrowser(t, (browser) => stops(browser, server.url));
	} finally {
		server.close();
	}
});
