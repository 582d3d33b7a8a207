// SPDX-License-Identifier: MIT
// The web page's part of the benchmark, which bench.cpp runs:
//
//   node web.mjs MODULES PAGE CHROMIUM PROGRAM ANSWER...
//
// Serves the page's folder PAGE on 127.0.0.1 and opens
// index.html?program=PROGRAM in headless Chromium (CHROMIUM, driven by the
// puppeteer-core of the node_modules folder MODULES), 11 times; each time,
// once the first prompt shows, it types the ANSWERs, each once the page
// waits for it. It reports the median times from the start of the visit to
// the first prompt, and from each Enter to the next prompt. Then it types
// 300 answers at the calculator pair side by side, one at a time, and
// reports the median time from each Enter to its trace; over 50 ms, it
// says so on standard error and exits with status 3, a goal missed. The
// page's sizes are its tests' (tests/page/budget.test.mjs).
import { launch, serve } from "../tests/support/browsers.mjs";

const [modules, folder, chromium, program, ...answers] = process.argv.slice(2);
const visits = 11;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const { url: base, close } = await serve(folder);
const browser = await launch(modules, "chrome", chromium);
const first = [], answered = [];
for (let visit = 0; visit < visits; visit++) {
	// A fresh profile each time: nothing cached.
	const context = await browser.createBrowserContext();
	const page = await context.newPage();
	// The page notes when it starts to wait, and when Enter is pressed.
	await page.evaluateOnNewDocument(() => {
		window.times = { waits: [], enters: [] };
		new MutationObserver(() => {
			const state = document.getElementById("session")?.dataset.state;
			if (state === "waiting" || state === "ended") window.times.waits.push(performance.now());
		}).observe(document, { subtree: true, attributeFilter: ["data-state"] });
		document.addEventListener("keydown", (e) => e.key === "Enter" && window.times.enters.push(performance.now()), true);
	});
	await page.goto(`${base}index.html?program=${program}`);
	const waited = (n) =>
		page.waitForFunction((n) => window.times.waits.length >= n, { polling: 1 }, n);
	await waited(1);
	for (let i = 0; i < answers.length; i++) {
		await page.keyboard.type(answers[i]);
		await page.keyboard.press("Enter");
		await waited(i + 2);
	}
	const times = await page.evaluate(() => window.times);
	first.push(times.waits[0]);
	for (let i = 0; i < answers.length; i++) answered.push(times.waits[i + 1] - times.enters[i]);
	await context.close();
}

// A class's long run: the calculator pair side by side, 300 answers typed
// one at a time, each once the page waits for it. The page waits once the
// answer's trace shows in both sources.
const long = 300;
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.evaluateOnNewDocument(() => {
	window.times = { waits: [], enters: [] };
	new MutationObserver(() => {
		if (document.getElementById("session")?.dataset.state === "waiting") window.times.waits.push(performance.now());
	}).observe(document, { subtree: true, attributeFilter: ["data-state"] });
	document.addEventListener("keydown", (e) => e.key === "Enter" && window.times.enters.push(performance.now()), true);
});
await page.goto(`${base}index.html?program=calc_ladder&with=calc_switch`);
const cycle = ["7", "2", "4"];
await page.waitForFunction(() => window.times.waits.length >= 1, { polling: 1 });
for (let i = 0; i < long; i++) {
	await page.keyboard.type(cycle[i % cycle.length]);
	await page.keyboard.press("Enter");
	await page.waitForFunction((n) => window.times.waits.length >= n, { polling: 1 }, i + 2);
}
const times = await page.evaluate(() => window.times);
const each = Array.from({ length: long }, (_, i) => times.waits[i + 1] - times.enters[i]);
await context.close();
await browser.close();
close();

console.log(
	`in headless Chromium, median of ${visits} visits to ${program}: ${median(first).toFixed(1)} ms from the start ` +
		`of the visit to the first prompt; ${median(answered).toFixed(1)} ms from each Enter to the next prompt`);
const goal = 50;
const pair = median(each);
console.log(
	`in headless Chromium, the pair side by side, ${long} answers typed one at a time: a median of ${pair.toFixed(1)} ms ` +
		`from each Enter to its trace; ${median(each.slice(-10)).toFixed(1)} ms over the last 10`);
// The goal missed is the benchmark's to report.
if (pair > goal) {
	console.error(`the pair's median of ${pair.toFixed(1)} ms from each Enter to its trace > ${goal} ms`);
	process.exitCode = 3;
}
