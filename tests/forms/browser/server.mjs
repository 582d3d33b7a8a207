// SPDX-License-Identifier: MIT
// Serves the web page and drives it in headless browsers, for the browser
// form's cases (form.cpp), which start it once for all of them.
//
//   node server.mjs MODULES FOLDER SERVER_FILE BROWSER=PATH...
//
// MODULES is the node_modules folder that holds puppeteer-core; FOLDER is
// served at http://127.0.0.1:PORT/page/; each BROWSER (chrome or firefox)
// is started from PATH, headless. Once all are up, SERVER_FILE gets the
// server's address, its process ID, the page's folder and MODULES, as
// JSON: the page's own tests (tests/page/) read them too. The server ends
// on SIGTERM, or when no request has come for ten minutes.
//
// POST /run with a case, as JSON, runs the case's program in the page in
// the browser it names, takes the case's steps, and answers with what the
// page showed (run()). Each program's page opens once in each browser; a
// case after the first starts it with "Run again".
import { writeFileSync } from "node:fs";
import { launch, serve } from "../../support/browsers.mjs";
import { over, readTerminal, typeKeys, until } from "../../support/screen.mjs";

const [modules, folder, serverFile, ...wanted] = process.argv.slice(2);

const browsers = {};
for (const pair of wanted) {
	const [name, path] = pair.split("=");
	browsers[name] = await launch(modules, name, path);
}

// Each browser runs one case at a time, in the tab in front: a tab in the
// background gets its timers late, or never, and Firefox's remote agent can
// lose a tab that is being opened while another tab opens or closes
// ("browsingContext.create: no such frame ... does no longer exist").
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
writeFileSync(serverFile, JSON.stringify({ url: new URL("/", base).href, pid: process.pid, page: folder, modules }));
busy();

// What the page's terminal shows, and what the page says of the program
// (readTerminal()), with `screen`, its lines joined, as the cases take it.
async function read(page, all = true) {
	const shown = await page.evaluate(readTerminal, "page", all);
	return { ...shown, text: shown.lines.join("\n"), screen: shown.lines.join("\n") };
}

const waitFor = (page, what, test) => until(() => read(page, false), what, test);

const ended = (shown) => over.has(shown.state);
const settled = (shown) => shown.state === "waiting" || ended(shown);

// The steps that a case may take, each with the fields it must have:
//   {line, prompt, paste}: once the page waits for input, with `prompt` on
//     the cursor's line, types the line: its text key by key, then Enter if
//     it ends with "\n", or Ctrl-D, which hands over a line without its
//     line end; or with `paste`, pastes the text, which may hold several
//     lines (and then Ctrl-D, if it does not end with "\n");
//   {end: true}: once the page waits or the session is over, ends the
//     input if it waits (Ctrl-D), and waits for the session's end;
//   {ended: true}: waits until the session is over, with no input.
const kinds = { line: ["line", "prompt", "paste"], end: ["end"], ended: ["ended"] };

// The kind of `step`; throws, naming what it does not know.
function kindOf(step) {
	const kind = Object.keys(kinds).find((k) => k in step);
	if (!kind) throw new Error(`a step of no known kind: ${JSON.stringify(step)}`);
	for (const field of Object.keys(step))
		if (!kinds[kind].includes(field)) throw new Error(`a ${kind} step with a field "${field}" that no step has`);
	for (const field of kinds[kind])
		if (!(field in step)) throw new Error(`a ${kind} step without its field "${field}"`);
	return kind;
}

async function control(page, letter) {
	await page.keyboard.down("Control");
	await page.keyboard.press(`Key${letter.toUpperCase()}`);
	await page.keyboard.up("Control");
}

// Each program's page in each browser, open for its cases: the tab, and
// what it logged as errors and asked for outside its folder since the
// case began.
const tabs = new Map();
async function tab(browser, program) {
	const key = `${browser} ${program}`;
	if (tabs.has(key)) return tabs.get(key);
	if (!browsers[browser]) throw new Error(`no browser named ${browser} was started`);
	const tab = { page: await browsers[browser].newPage(), errors: [], outside: [] };
	tab.page.on("console", (message) => message.type() === "error" && tab.errors.push(message.text()));
	tab.page.on("pageerror", (error) => tab.errors.push(error.message));
	// A data: URL, which some browsers use for their own fonts, goes
	// nowhere.
	tab.page.on("request", (request) => {
		const url = request.url();
		if (!url.startsWith(base) && !url.startsWith("data:")) tab.outside.push(url);
	});
	await tab.page.goto(`${base}index.html?program=${encodeURIComponent(program)}`);
	tabs.set(key, tab);
	return tab;
}

// Runs a case: its program in its tab of `browser`, afresh with "Run
// again" where the tab has run a case before, and takes each step in
// order; then answers what the page showed. A case that fails closes its
// tab: the next opens the page anew.
async function run(job) {
	for (const field of Object.keys(job))
		if (!["browser", "program", "steps"].includes(field)) throw new Error(`a case with a field "${field}" that no case has`);
	const { browser, program, steps } = job;
	steps.forEach(kindOf);
	return inTurn(browser, async () => {
		const t = await tab(browser, program);
		try {
			await t.page.bringToFront();
			return await runIn(t, steps);
		} catch (e) {
			tabs.delete(`${browser} ${program}`);
			await t.page.close().catch(() => {});
			throw e;
		}
	});
}

async function runIn(t, steps) {
	const { page } = t;
	if (t.used) {
		await waitFor(page, "the end of the case before", ended);
		await page.click("#again");
	}
	t.used = true;
	t.errors.length = 0;
	t.outside.length = 0;
	for (const step of steps) {
		const kind = kindOf(step);
		if (kind === "line") {
			await waitFor(page, `the prompt ${JSON.stringify(step.prompt)}`, (shown) =>
				shown.state === "waiting" && shown.screen === step.prompt);
			if (step.paste) {
				await page.evaluate((text) => document.getElementById("terminal").xterm.paste(text), step.line);
				if (!step.line.endsWith("\n")) await control(page, "d");
			} else {
				await typeKeys(page, step.line.replace(/\n$/, ""));
				if (step.line.endsWith("\n")) await page.keyboard.press("Enter");
				else await control(page, "d");
			}
		} else if (kind === "end") {
			const shown = await waitFor(page, "the page to wait or end", settled);
			if (shown.state === "waiting") await control(page, "d");
			await waitFor(page, "the program's end", ended);
		} else {
			await waitFor(page, "the program's end", ended);
		}
	}
	const { screen, red, status } = await read(page);
	return { screen, red, status, errors: [...t.errors], outside: [...t.outside] };
}
