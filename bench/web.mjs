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
// the first prompt, and from each Enter to the next prompt. The page's
// sizes are its tests' (tests/page/budget.test.mjs).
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
await browser.close();
close();

console.log(
	`in headless Chromium, median of ${visits} visits to ${program}: ${median(first).toFixed(1)} ms from the start ` +
		`of the visit to the first prompt; ${median(answered).toFixed(1)} ms from each Enter to the next prompt`);
