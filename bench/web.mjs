// SPDX-License-Identifier: MIT
// The web page's part of the benchmark, which bench.cpp runs:
//
//   node web.mjs MODULES PAGE CHROMIUM PROGRAM ANSWER...
//
// Serves the page's folder PAGE on 127.0.0.1 and opens
// index.html?program=PROGRAM in headless Chromium (CHROMIUM, driven by the
// puppeteer-core of the node_modules folder MODULES), 11 times; each time,
// once the first prompt shows, it types the ANSWERs, each once the page
// waits for it. It reports what the visit fetched, each file's size as
// gzip -9 compresses it, what a visit of the list alone fetched, the whole
// folder's, and the median times from the start of the visit to the first
// prompt and from each Enter to the next prompt; its last line is
// "budget VISIT LIST FOLDER", the three sums in bytes.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { launch, serve } from "../tests/support/browsers.mjs";

const [modules, folder, chromium, program, ...answers] = process.argv.slice(2);
const visits = 11;

const gzipped = (file) => gzipSync(readFileSync(file), { level: 9 }).length;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const kib = (bytes) => (bytes / 1024).toFixed(1).padStart(7);

const { url: base, close } = await serve(folder);
const browser = await launch(modules, "chrome", chromium);
const fetched = new Set();
const first = [], answered = [];
for (let visit = 0; visit < visits; visit++) {
	// A fresh profile each time: nothing cached.
	const context = await browser.createBrowserContext();
	const page = await context.newPage();
	page.on("requestfinished", (request) => fetched.add(request.url().slice(base.length).split("?")[0]));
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
// The list alone, once all it loads has come.
const listed = new Set();
{
	const context = await browser.createBrowserContext();
	const page = await context.newPage();
	page.on("requestfinished", (request) => listed.add(request.url().slice(base.length).split("?")[0]));
	await page.goto(`${base}index.html`, { waitUntil: "networkidle0" });
	await context.close();
}
await browser.close();
close();

// Reports the files of a visit, and answers their sum.
function report(what, files) {
	let sum = 0;
	console.log(`a visit of ${what}, each file as gzip -9 compresses it`);
	for (const path of [...files].sort()) {
		const bytes = gzipped(join(folder, path));
		sum += bytes;
		console.log(`  ${path.padEnd(28)} ${kib(bytes)} KiB`);
	}
	console.log(`  ${"in all".padEnd(28)} ${kib(sum)} KiB`);
	return sum;
}
const visit = report(`index.html?program=${program}`, fetched);
const list = report("index.html, the list alone", listed);
let all = 0;
const walk = (dir) =>
	readdirSync(dir, { withFileTypes: true }).forEach((e) =>
		e.isDirectory() ? walk(join(dir, e.name)) : (all += gzipped(join(dir, e.name))));
walk(folder);
console.log(`the whole folder, each file as gzip -9 compresses it: ${kib(all).trim()} KiB`);
console.log(
	`in headless Chromium, median of ${visits} visits: ${median(first).toFixed(1)} ms from the start of the visit ` +
		`to the first prompt; ${median(answered).toFixed(1)} ms from each Enter to the next prompt`);
console.log(`budget ${visit} ${list} ${all}`);
