// SPDX-License-Identifier: MIT
// What the tests of page/make-page.py share: the build's facts, and a
// teacher's folder outside the project, with a space in its path as many
// have, that holds the course programs of programs/ (and a copy of one in
// each of week2/ and week3/), in which the command runs as a teacher runs
// it, with the programs named as the folder names them; and how the tests
// drive the page that it makes, in each browser.
//
// ctest runs each test file on node's test runner: PAGE_FACTS is the
// build's facts.json, PAGE_TEST the name of ctest's test. Where the
// machine lacks a tool that the page's build needs, the command says so
// with its status 3, and the tests skip saying why; with
// REQUIRE_TEST_TOOLS they fail instead.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after } from "node:test";
import { fileURLToPath } from "node:url";
import { launch } from "../support/browsers.mjs";
import { over, readTerminal, until } from "../support/screen.mjs";
import { noteSkip, skipFile } from "../support/skipped.mjs";
import { strict } from "../support/strict.mjs";

export const facts = strict(JSON.parse(readFileSync(process.env.PAGE_FACTS, "utf8")), "the build's facts");
const command = join(facts.source_dir, "page", "make-page.py");

const top = mkdtempSync(join(tmpdir(), "a teacher's "));
after(() => rmSync(top, { recursive: true, force: true }));
export const course = join(top, "course programs");
const programs = fileURLToPath(new URL("programs/", import.meta.url));
mkdirSync(course);
for (const file of readdirSync(programs)) cpSync(join(programs, file), join(course, file));
for (const week of ["week2", "week3"]) {
	mkdirSync(join(course, week));
	cpSync(join(programs, "sum_to_zero.cpp"), join(course, week, "sum_to_zero.cpp"));
}
// The folder that the command makes the page in.
export const made = join(top, "made");

// Skips every test of the file, saying why, or fails where every tool
// should be there.
export const skip = (why) => skipFile(facts, why);

// Runs the command with `args` in the course's folder, to its end, as its
// own process under a deadline: its status, standard output and standard
// error. Its status 3 skips the tests: a tool is missing.
export function makePage(...args) {
	const run = spawnSync(command, args, { cwd: course, encoding: "utf8", timeout: 600000 });
	if (run.error) throw run.error;
	if (run.status === 3) skip(run.stderr.trim());
	return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

// Starts the command with `args`, which end with --serve; resolves, once
// it serves, to the page's address and a stop() that ends it.
export function servePage(...args) {
	const child = spawn(command, args, { cwd: course, stdio: ["ignore", "pipe", "pipe"] });
	let said = "";
	let err = "";
	child.stderr.on("data", (data) => (err += data));
	return new Promise((resolve, reject) => {
		const failed = (why) => reject(new Error(`${why}:\n${said}${err}`));
		const timer = setTimeout(() => failed("the command did not serve the page in time"), 600000);
		child.on("exit", (status) => failed(`the command ended, status ${status}, before it served`));
		child.stdout.on("data", (data) => {
			said += data;
			const serving = said.match(/^Serving the page at (http:\/\/127\.0\.0\.1:\d+\/) until Ctrl-C$/m);
			if (!serving) return;
			clearTimeout(timer);
			child.removeAllListeners("exit");
			resolve({
				url: serving[1],
				said,
				stop: () => new Promise((done) => {
					child.on("exit", done);
					child.kill("SIGINT");
				}),
			});
		});
	});
}

// Runs `work(browser)` as a subtest of `t` in each of the build's browsers,
// each started with the puppeteer of the page that the command made in
// `made`; a browser that the machine lacks skips its subtest, saying why.
export async function inEachBrowser(t, work) {
	for (const b of facts.browsers) {
		const why = facts.tools[b.tool].missing;
		const skipped = why && !facts.require_test_tools;
		const test = process.env.PAGE_TEST;
		if (skipped) noteSkip(facts.binary_dir, `${test}-${b.name}`, `${test} (in ${b.name})`, why);
		await t.test(b.name, skipped ? { skip: why } : {}, async () => {
			const modules = join(made, "build", "page", "npm-tests", "node_modules");
			const browser = await launch(modules, b.puppeteer, facts.tools[b.tool].path);
			try {
				await work(browser);
			} finally {
				await browser.close();
			}
		});
	}
}

// Opens `url` in a new tab of `browser`, runs `work` with it, and closes
// it: the page must have logged no error.
export async function visit(browser, url, work) {
	const tab = await browser.newPage();
	const errors = [];
	tab.on("console", (message) => message.type() === "error" && errors.push(message.text()));
	tab.on("pageerror", (error) => errors.push(error.message));
	try {
		await tab.goto(url);
		await work(tab);
		assert.deepEqual(errors, [], "the page logged errors");
	} finally {
		await tab.close();
	}
}

// What the page's terminal shows, all of it, its lines joined as `text`,
// and what the page says of the session.
export const screen = async (tab) => {
	const shown = await tab.evaluate(readTerminal, "page", true);
	return { ...shown, text: shown.lines.join("\n") };
};
export const ended = (tab) => until(() => screen(tab), "the program's end", (s) => over.has(s.state));
// Waits until `work`, run in the page, answers a true value, and answers it.
export async function poll(tab, what, work, ...args) {
	const end = Date.now() + 30000;
	for (;;) {
		const value = await tab.evaluate(work, ...args);
		if (value) return value;
		if (Date.now() > end) throw new Error(`waited in vain for ${what}`);
		await new Promise((resolve) => setTimeout(resolve, 20));
	}
}
