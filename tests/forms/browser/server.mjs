// SPDX-License-Identifier: MIT
// Serves the web page and drives it in headless browsers, for the browser
// form's tests (form.cpp), which start it once for all their cases.
//
//   node server.mjs MODULES FOLDER STATE BROWSER=PATH...
//
// MODULES is the node_modules folder that holds puppeteer-core; FOLDER is
// served at http://127.0.0.1:PORT/page/; each BROWSER (chrome or firefox)
// is started from PATH, headless. Once all are up, STATE gets the server's
// address and process ID, as JSON. The server ends on SIGTERM, or when no
// request has come for ten minutes.
//
// POST /run with a case, as JSON, opens the page in a fresh profile of the
// browser it names, types the case's input as a person would, and answers
// with what the page showed (run()).
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launch, serve } from "../../support/browsers.mjs";

const [modules, folder, state, ...wanted] = process.argv.slice(2);

const browsers = {};
for (const pair of wanted) {
	const [name, path] = pair.split("=");
	browsers[name] = await launch(modules, name, path);
}

// Firefox's remote agent can lose a tab that is being opened while another
// tab opens or closes ("browsingContext.create: no such frame ... does no
// longer exist"): each browser opens and closes its tabs one at a time,
// while the cases in them run side by side.
const turns = {};
function inTurn(name, work) {
	const turn = (turns[name] ?? Promise.resolve()).then(work);
	turns[name] = turn.catch(() => {});
	return turn;
}

let idle;
function busy() {
	clearTimeout(idle);
	idle = setTimeout(stop, 10 * 60 * 1000);
}
async function stop() {
	for (const browser of Object.values(browsers)) await browser.close().catch(() => {});
	process.exit(0);
}
process.on("SIGTERM", stop);

// POST /run runs a case; anything else but the page is not found.
const { url: base } = await serve(folder, async (request, response) => {
	busy();
	if (request.method !== "POST" || request.url !== "/run") return response.writeHead(404).end();
	let body = "";
	for await (const chunk of request) body += chunk;
	const result = await run(JSON.parse(body)).catch((e) => ({ failure: e.stack || String(e) }));
	response.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(result));
});
writeFileSync(state, JSON.stringify({ url: new URL("/", base).href, pid: process.pid }));
busy();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the page's terminal shows, and what the page says of the program:
// the terminal's lines from the first to the cursor's (or the cursor's
// alone, unless `all`), joined where a line runs on into the next, each cell
// as the program or the echo wrote it, a cell that nothing wrote before a
// written one as "\x01", and none after the last; and which cells show in
// red, the colour of standard error.
function read(page, all = true) {
	return page.evaluate((all) => {
		const term = document.getElementById("terminal").xterm;
		const notice = document.getElementById("notice").textContent;
		if (!term)
			return {
				text: document.querySelector("main").innerText,
				inline_script: document.documentElement.dataset.inline ?? "",
				notice,
			};
		const buffer = term.buffer.active;
		const last = buffer.baseY + buffer.cursorY;
		let first = 0;
		if (!all) for (first = last; first > 0 && buffer.getLine(first).isWrapped; first--);
		const lines = [];
		let red = "";
		for (let y = first; y <= last; y++) {
			const line = buffer.getLine(y);
			let text = "", gap = "";
			for (let x = 0; x < line.length; x++) {
				const cell = line.getCell(x);
				if (cell.getWidth() === 0) continue;
				const chars = cell.getChars();
				if (chars === "") {
					gap += "\x01";
					continue;
				}
				text += gap + chars;
				gap = "";
				if (cell.isFgPalette() && cell.getFgColor() === 1) red += chars;
			}
			if (line.isWrapped && lines.length) lines[lines.length - 1] += text;
			else lines.push(text);
		}
		return {
			screen: lines.join("\n"),
			red,
			state: document.getElementById("session").dataset.state,
			status: document.getElementById("status").textContent,
			text: all ? document.querySelector("main").innerText : "",
			focused: document.activeElement?.id ?? "",
			accessible: all
				? [...(document.querySelector(".xterm-accessibility-tree")?.children ?? [])]
						.map((row) => row.textContent)
						.join("\n")
				: "",
			inline_script: document.documentElement.dataset.inline ?? "",
			link: document.getElementById("link").value,
			...(window.saved ?? {}),
			in_view: inView(),
			notice,
			...source(),
		};
		// The program's source as the page shows it: its text, the numbers
		// of its marked lines, whether it is highlighted, the link to its pair,
		// and where it is: beside the terminal or below it.
		function source() {
			const code = document.querySelector("#source code");
			if (!code) return {};
			const box = code.parentElement.getBoundingClientRect();
			const run = document.getElementById("terminal").getBoundingClientRect();
			return {
				source: code.textContent,
				marked: [...code.children].flatMap((line, i) => (line.tagName === "MARK" ? [i + 1] : [])),
				highlighted: code.querySelectorAll("span[class]:not(.line)").length > 0 ? "yes" : "no",
				pair_link: document.querySelector("#pair a")?.getAttribute("href") ?? "",
				source_place: box.left >= run.right && box.top < run.bottom ? "beside" : box.top >= run.bottom ? "below" : "over",
			};
		}
		// Whether the line being typed and the buttons below the terminal
		// are within the window, to a pixel's rounding; if not, where they
		// are.
		function inView() {
			const height = window.visualViewport?.height ?? window.innerHeight;
			const keys = document.getElementById("keys");
			const boxes = [term.textarea, ...(keys.hidden ? [] : [keys])].map((e) => e.getBoundingClientRect());
			if (boxes.every((box) => box.top >= -1 && box.bottom <= height + 1)) return "yes";
			return `no: the window is ${height} high, and they are at ${boxes.map((box) => `${box.top}-${box.bottom}`).join(" and ")}`;
		}
	}, all);
}

// Waits until `test` holds of what the page shows, and returns that; after
// thirty seconds, throws, saying what it shows: a browser on a machine busy
// with much else may stall for seconds, a page that hangs for good.
async function until(page, what, test, all = false) {
	const end = Date.now() + 30000;
	for (;;) {
		const shown = await read(page, all);
		if (test(shown)) return shown;
		if (Date.now() > end)
			throw new Error(`waited in vain for ${what}; the page shows (state ${shown.state}):\n${shown.screen}`);
		await sleep(5);
	}
}

const over = (shown) => ["ended", "stopped", "failed"].includes(shown.state);
const settled = (shown) => shown.state === "waiting" || over(shown);

// Types `text` key by key, as a person at a keyboard does.
async function type(page, text) {
	for (const key of text) {
		if (key === "\n") await page.keyboard.press("Enter");
		else if (key === "\t") await page.keyboard.press("Tab");
		else await page.keyboard.type(key);
	}
}

async function control(page, letter) {
	await page.keyboard.down("Control");
	await page.keyboard.press(`Key${letter.toUpperCase()}`);
	await page.keyboard.up("Control");
}

// Runs a case in the page: opens `query` in a new tab of `browser` and
// takes each step, in order; then answers what the page showed, with what
// it logged as errors and what it asked for outside its folder. A step:
//   {line, prompt, paste}: once the page waits for input, with `prompt` on
//     the cursor's line, types the line: its text key by key, then Enter if
//     it ends with "\n", or Ctrl-D, which hands over a line without its
//     line end; or with `paste`, pastes the text, which may hold several
//     lines (and then Ctrl-D, if it does not end with "\n");
//   {key}: presses "Backspace", "Escape", "Ctrl-D" or "Ctrl-C";
//   {type}: types text;
//   {input}: gives the terminal text as if typed, in one piece;
//   {viewport}: sets the window's size and scale (puppeteer's setViewport);
//   {select_all: true}: selects all the terminal's text;
//   {save: true}: clicks "Save transcript" and takes what it saves;
//   {click}: clicks the element of that ID;
//   {end: true}: once the page waits or the session is over, ends the
//     input if it waits (Ctrl-D), and waits for the session's end;
//   {ended: true}: waits until the session is over, with no input;
//   {settled: true}: waits until the page waits for input, or has ended;
//   {readable}: waits until what a screen reader reads of the terminal,
//     which it takes in at most once a second, holds that text;
//   {inline_script: true}: writes a script into the page, which the page's
//     policy should keep from running;
//   {source: true}: waits until the page shows the program's source;
//   {axe: true}: checks the page with axe-core, and answers, in
//     `accessibility`, each violation and each serious or critical finding
//     that axe cannot decide, with the elements it concerns.
// A query that starts with "file:" opens that file, not the served page.
async function run({ browser, query, steps }) {
	const page = await inTurn(browser, () => browsers[browser].newPage());
	const errors = [], outside = [], requested = [];
	page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
	page.on("pageerror", (error) => errors.push(error.message));
	// A data: URL, which some browsers use for their own fonts, goes
	// nowhere.
	page.on("request", (request) => {
		const url = request.url();
		if (url.startsWith(base)) requested.push(url.slice(base.length));
		if (!url.startsWith(base) && !url.startsWith("data:")) outside.push(url);
	});
	try {
		await page.goto(query.startsWith("file:") ? query : base + query);
		let accessibility = [];
		for (const step of steps) {
			if (step.line !== undefined) {
				await until(page, `the prompt ${JSON.stringify(step.prompt)}`, (shown) =>
					shown.state === "waiting" && shown.screen === step.prompt);
				if (step.paste) {
					await page.evaluate((text) => document.getElementById("terminal").xterm.paste(text), step.line);
					if (!step.line.endsWith("\n")) await control(page, "d");
				} else {
					await type(page, step.line.replace(/\n$/, ""));
					if (step.line.endsWith("\n")) await page.keyboard.press("Enter");
					else await control(page, "d");
				}
			} else if (step.key === "Backspace" || step.key === "Escape") {
				await page.keyboard.press(step.key);
			} else if (step.key) {
				await control(page, step.key.slice(-1));
			} else if (step.type !== undefined) {
				await type(page, step.type);
			} else if (step.viewport) {
				await page.setViewport(step.viewport);
				await sleep(200);
			} else if (step.select_all) {
				await page.evaluate(() => document.getElementById("terminal").xterm.selectAll());
			} else if (step.save) {
				// The transcript's file name and text, taken as the page
				// hands them to the browser.
				await page.evaluate(() => {
					const make = URL.createObjectURL;
					URL.createObjectURL = (blob) => {
						blob.text().then((text) => (window.saved = { saved_text: text }));
						return make(blob);
					};
					HTMLAnchorElement.prototype.click = function () {
						window.savedName = this.download;
					};
				});
				await page.click("#save");
				await until(page, "the saved transcript", (s) => s.saved_text !== undefined, true);
				const name = await page.evaluate(() => window.savedName);
				await page.evaluate((name) => (window.saved.saved_name = name), name);
			} else if (step.input !== undefined) {
				await page.evaluate((data) => document.getElementById("terminal").xterm.input(data), step.input);
			} else if (step.click) {
				await page.click(`#${step.click}`);
			} else if (step.end) {
				const shown = await until(page, "the page to wait or end", settled);
				if (shown.state === "waiting") await control(page, "d");
				await until(page, "the program's end", over);
			} else if (step.ended) {
				await until(page, "the program's end", over);
			} else if (step.settled) {
				await until(page, "the page to wait or end", settled);
			} else if (step.inline_script) {
				await page.evaluate(() => {
					const script = document.createElement("script");
					script.textContent = "document.documentElement.dataset.inline = 'ran'";
					document.head.append(script);
				});
			} else if (step.source) {
				await until(page, "the program's source", (s) => s.source !== undefined, true);
			} else if (step.axe) {
				accessibility = await checkAccessibility(page);
			} else if (step.readable) {
				await until(page, `a screen reader to read ${step.readable}`, (s) => s.accessible.includes(step.readable), true);
			}
		}
		return { ...(await read(page)), errors, outside, requested, accessibility };
	} finally {
		await inTurn(browser, () => page.close());
	}
}

// What axe-core finds wrong with the page: each violation of WCAG 2.2's A
// and AA rules, of the best practices and of AAA's contrast of 7:1, and
// each serious or critical finding that it cannot decide; each with the
// elements that it concerns.
//
// The contrast of the terminal is left out: the terminal lays its
// text for screen readers, drawn in the background's colour on purpose,
// over the text that it shows, whose colours axe then cannot tell.
const axe = readFileSync(join(modules, "axe-core", "axe.min.js"), "utf8");
async function checkAccessibility(page) {
	await page.evaluate(axe);
	return page.evaluate(async () => {
		const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"];
		const contrast = ["color-contrast", "color-contrast-enhanced"];
		const all = await window.axe.run(document, {
			runOnly: { type: "tag", values: tags },
			rules: Object.fromEntries(contrast.map((rule) => [rule, { enabled: false }])),
		});
		const colours = await window.axe.run(
			{ exclude: [["#terminal"]] },
			{ runOnly: { type: "rule", values: contrast } });
		const serious = (finding) => ["serious", "critical"].includes(finding.impact);
		return [all, colours]
			.flatMap((results) => [...results.violations, ...results.incomplete.filter(serious)])
			.map((finding) => `${finding.id}: ${finding.help}: ${finding.nodes.map((node) => node.target.join(" ")).join(", ")}`);
	});
}
