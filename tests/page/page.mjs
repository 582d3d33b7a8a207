// SPDX-License-Identifier: MIT
// What the page's tests share (tests/page/*.test.mjs): the build's facts,
// the page served on 127.0.0.1 in one headless browser, the tabs that the
// tests open in it, and what a Linux terminal shows of the same typing.
//
// ctest runs the test files on node's own test runner, once in each
// browser (run.mjs): PAGE_BROWSER names it, PAGE_FACTS is the build's
// facts.json, PAGE_TEST is the name of ctest's test. The page is the web
// build's zip as the browser form unpacked it (tests/forms/browser/), which
// checked that the zip is not stale. Where that form could not be
// prepared, or the browser is missing, the tests skip and say why, as the
// C++ tests do; with REQUIRE_TEST_TOOLS they fail instead.
//
// Everything read from the page, the build or the typist is strict (see
// strict()): a field renamed on one side fails the test that reads it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after } from "node:test";
import { launch, serve } from "../support/browsers.mjs";
import { over, readTerminal, typeKeys, until } from "../support/screen.mjs";
import { noteSkip, skipFile } from "../support/skipped.mjs";
import { strict } from "../support/strict.mjs";

export { strict };

export const facts = strict(JSON.parse(readFileSync(process.env.PAGE_FACTS, "utf8")), "the build's facts");
export const browserName = process.env.PAGE_BROWSER;
const chosen = facts.browsers.find((b) => b.name === browserName);
if (!chosen) throw new Error(`PAGE_BROWSER names no browser of the build's: ${browserName}`);

// The program of that name; throws if there is none.
export function program(name) {
	const p = facts.programs.find((p) => p.name === name);
	if (!p) throw new Error(`no program named ${name}`);
	return p;
}

// Skips every test of the file, saying why, or fails where every tool
// should be there.
const skip = (why) => skipFile(facts, why);

// The options of a test that needs `tool` (one of facts.tools) besides the
// browser: where it is missing, the test skips, saying why, in the list
// that ends ctest's run too; where every tool should be there, it runs,
// and fails.
export function needing(tool) {
	const why = facts.tools[tool].missing;
	if (!why || facts.require_test_tools) return {};
	noteSkip(facts.binary_dir, `${process.env.PAGE_TEST}-${tool}`, `${process.env.PAGE_TEST} (what needs ${tool})`, why);
	return { skip: why };
}

const serverFile = join(facts.forms_dir, "browser", "server.json");
if (!existsSync(serverFile)) skip("the page is not unpacked: ctest runs browser.prepare first, which unpacks it");
const server = strict(JSON.parse(readFileSync(serverFile, "utf8")), "the browser form's server.json");
if ("missing" in server) skip(server.missing);
if (facts.tools[chosen.tool].missing) skip(facts.tools[chosen.tool].missing);

// The page's folder, as served, and the tests' npm packages.
export const folder = server.page;
export const modules = server.modules;
const { url: base, close: stopServing } = await serve(folder);
// The page's address, for a test that frames it from elsewhere.
export const served = base;
// The browser, started for the first visit, and the one of a system that
// prefers a dark theme, for the first visit that asks for it.
let browser = null;
let dark = null;
let touch = null;
after(async () => {
	if (browser) await (await browser).close();
	if (dark) await (await dark).close();
	if (touch) await (await touch).close();
	stopServing();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));


// The names of the keys that press() presses.
const named = {
	Enter: ["Enter"],
	Backspace: ["Backspace"],
	Tab: ["Tab"],
	Escape: ["Escape"],
	End: ["End"],
	"[": ["BracketLeft"],
	"]": ["BracketRight"],
	"Ctrl-C": ["Control", "KeyC"],
	"Ctrl-D": ["Control", "KeyD"],
};

// A tab of the page, as a test drives it. It notes what the page logs as
// an error, what it asks for from elsewhere than its folder, and what of
// its folder it asks for.
class Tab {
	// `base` is the page's folder, as the tab reaches it.
	constructor(page, base) {
		this.page = page;
		this.errors = [];
		this.outside = [];
		this.requested = [];
		page.on("console", (message) => message.type() === "error" && this.errors.push(message.text()));
		page.on("pageerror", (error) => this.errors.push(error.message));
		// A data: URL, which some browsers use for their own fonts, goes
		// nowhere.
		page.on("request", (request) => {
			const url = request.url();
			if (url.startsWith(base)) this.requested.push(url.slice(base.length).split("?")[0]);
			else if (!url.startsWith("data:")) this.outside.push(url);
		});
	}

	// What the terminal shows, and what the page says of the session
	// (readTerminal()), with `text`, its lines joined.
	async screen(all = true) {
		const shown = await this.page.evaluate(readTerminal, "page", all);
		return strict({ ...shown, text: shown.lines.join("\n") }, "the page's terminal");
	}

	// Waits until `test` holds of what the cursor's line shows (until()).
	until(what, test) {
		return until(() => this.screen(false), what, test);
	}
	// Until the program waits for input, with `prompt` on the cursor's line
	// if that is given.
	waiting(prompt = null) {
		return this.until(prompt === null ? "the program to wait" : `the prompt ${JSON.stringify(prompt)}`, (s) =>
			s.state === "waiting" && (prompt === null || s.text === prompt));
	}
	settled() {
		return this.until("the program to wait or end", (s) => s.state === "waiting" || over.has(s.state));
	}
	ended() {
		return this.until("the program's end", (s) => over.has(s.state));
	}

	// Types `text` key by key, as a person at a keyboard does: "\n" is
	// Enter, "\t" is Tab.
	type(text) {
		return typeKeys(this.page, text);
	}
	// Presses a key that named has; any other name fails the test.
	async press(name) {
		if (!(name in named)) throw new Error(`no key is named ${JSON.stringify(name)}`);
		const keys = named[name];
		for (const key of keys.slice(0, -1)) await this.page.keyboard.down(key);
		await this.page.keyboard.press(keys[keys.length - 1]);
		for (const key of keys.slice(0, -1).reverse()) await this.page.keyboard.up(key);
	}
	// Gives the terminal `data` as if typed, in one piece.
	input(data) {
		return this.page.evaluate((data) => document.getElementById("terminal").xterm.input(data), data);
	}
	paste(text) {
		return this.page.evaluate((text) => document.getElementById("terminal").xterm.paste(text), text);
	}
	click(id) {
		return this.page.click(`#${id}`);
	}
	clickOn(selector) {
		return this.page.click(selector);
	}
	// Runs `work` in the page, with `args`, and answers its value.
	evaluate(work, ...args) {
		return this.page.evaluate(work, ...args);
	}
	// Waits until `work`, run in the page with `args`, answers a true value,
	// and answers that; after thirty seconds, throws, saying `what` it
	// waited for.
	async poll(what, work, ...args) {
		const end = Date.now() + 30000;
		for (;;) {
			const value = await this.page.evaluate(work, ...args);
			if (value) return value;
			if (Date.now() > end) throw new Error(`waited in vain for ${what}`);
			await sleep(20);
		}
	}

	// How a terminal of the page's terminal's size shows `bytes`, read as
	// screen() reads the page's.
	async render(bytes) {
		await this.page.evaluate(async (base64) => {
			const page = document.getElementById("terminal").xterm;
			const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
			window.rendered = new Terminal({ cols: page.cols, rows: page.rows, scrollback: 1000000 });
			await new Promise((resolve) => window.rendered.write(bytes, resolve));
		}, Buffer.from(bytes).toString("base64"));
		const shown = await this.page.evaluate(readTerminal, "rendered", true);
		await this.page.evaluate(() => window.rendered.dispose());
		return strict({ ...shown, text: shown.lines.join("\n") }, "the rendered terminal");
	}

	// Waits until the page has logged an error, which a browser may do in
	// its own time, and takes the errors logged, which visit() then does not
	// count against the page.
	async logged() {
		const end = Date.now() + 30000;
		while (!this.errors.length) {
			if (Date.now() > end) throw new Error("waited in vain for the page to log an error");
			await sleep(20);
		}
		return this.errors.splice(0);
	}

	// Closes the tab, once sure that the page has logged no error and
	// asked for nothing from elsewhere.
	async close() {
		try {
			assert.deepEqual(this.errors, [], "the page logged errors");
			assert.deepEqual(this.outside, [], "the page asked for something from elsewhere");
		} finally {
			await this.page.close();
		}
	}
}

// Opens `query` in a new tab, in a window of `viewport` (puppeteer's
// setViewport), with the file of the folder that `refuse` names, if any,
// refused, and the one that `hold` names held back until tab.release(),
// in a browser on a system that prefers the `scheme`, "light" or "dark";
// with `touch`, on a touch screen (a viewport's hasTouch is not enough for
// every browser). A query is a page of the folder as served
// ("index.html?program=calc_ladder"), or "disk:" and a page of the folder
// opened from the disk.
export async function open(query, { viewport = null, refuse = null, hold = null, scheme = "light", touch: touching = false } = {}) {
	const disk = query.startsWith("disk:");
	const from = disk ? `file://${folder}/` : base;
	const start = (options) => launch(server.modules, chosen.puppeteer, facts.tools[chosen.tool].path, options);
	const which = touching ? (touch ??= start({ touch: true })) : scheme === "dark" ? (dark ??= start({ dark: true })) : (browser ??= start());
	const tab = new Tab(await (await which).newPage(), from);
	if (viewport) await tab.page.setViewport(viewport);
	if (refuse || hold) {
		const held = new Promise((resolve) => (tab.release = resolve));
		await tab.page.setRequestInterception(true);
		tab.page.on("request", (request) => {
			if (request.url() === from + refuse) request.abort();
			else if (request.url() === from + hold) held.then(() => request.continue());
			else request.continue();
		});
	}
	await tab.page.goto(from + query.replace(/^disk:/, ""));
	return tab;
}

// Opens `query` as open() does, runs `work` with the tab, and closes it:
// the page must have logged no error and asked for nothing from
// elsewhere.
export async function visit(query, work, options = {}) {
	const tab = await open(query, options);
	let result;
	try {
		result = await work(tab);
	} catch (e) {
		await tab.page.close().catch(() => {});
		throw e;
	}
	await tab.close();
	return result;
}

// A program's page.
export const programPage = (name) => `index.html?program=${name}`;

// The windows that a class meets the page in, as puppeteer's viewports: a
// window zoomed to 200% is half as wide and high in CSS pixels.
export const windows = [
	{ name: "1920x1080", width: 1920, height: 1080, deviceScaleFactor: 1 },
	{ name: "1280x800", width: 1280, height: 800, deviceScaleFactor: 1 },
	{ name: "960x540 at 200%", width: 480, height: 270, deviceScaleFactor: 2 },
	{ name: "640x400 at 200%", width: 320, height: 200, deviceScaleFactor: 2 },
	{ name: "390x844", width: 390, height: 844, deviceScaleFactor: 3 },
	{ name: "390x460", width: 390, height: 460, deviceScaleFactor: 3 },
];

// What a Linux terminal shows when `keys` are typed at the native program
// `name` (the typist, tests/support/typist.cpp): each key is what a
// terminal sends, "\r" for Enter, "\x7f" for Backspace, "\x04" for Ctrl-D,
// "\x03" for Ctrl-C, or several lines at once, a paste.
export function linux(name, keys) {
	const said = JSON.parse(
		execFileSync(facts.typist, [program(name).path, ...keys], { encoding: "utf8", maxBuffer: 1 << 28, timeout: 60000 }));
	const bytes = (hex) => Buffer.from(hex, "hex");
	return strict(
		{ ...said, screen: bytes(said.screen), out: bytes(said.out), err: bytes(said.err) },
		`the typist's run of ${name}`);
}
