// SPDX-License-Identifier: MIT
// The page inside a course page: framed with ?embed by a page of another
// origin, as README.txt's code frames it, it shows the run and the source
// alone, and takes keys, answers, steps and a link there.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";
import { serve } from "../support/browsers.mjs";
import { readTerminal } from "../support/screen.mjs";
import { open, served } from "./page.mjs";

// A course page on another origin (another port), that frames the page.
const course = mkdtempSync(join(tmpdir(), "course-"));
writeFileSync(
	join(course, "index.html"),
	`<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>A course</title><link rel="icon" href="data:,"></head><body>
<h1>Week 3</h1>
<iframe src="${served}index.html?program=proverb_reply&amp;embed" title="proverb_reply: a program that runs in the page"
 allow="clipboard-write" width="100%" height="600"></iframe>
</body></html>`);
const { url: courseUrl, close } = await serve(course);
after(() => {
	close();
	rmSync(course, { recursive: true, force: true });
});

// Waits until `work`, run in `frame`, answers a true value, and answers it.
async function poll(frame, what, work, ...args) {
	const end = Date.now() + 30000;
	for (;;) {
		const value = await frame.evaluate(work, ...args);
		if (value) return value;
		if (Date.now() > end) throw new Error(`waited in vain for ${what}`);
		await new Promise((resolve) => setTimeout(resolve, 20));
	}
}

test("framed by a course page of another origin, the page shows the run and the source alone, and takes keys, answers, steps and a link", async () => {
	const tab = await open("index.html");
	try {
		await tab.page.goto(`${courseUrl}index.html`);
		const frame = await poll(tab.page.mainFrame(), "the frame", () => document.querySelector("iframe") !== null).then(() =>
			tab.page.frames().find((f) => f.url().includes("embed")));
		assert.ok(frame, "no framed page");
		assert.notEqual(new URL(frame.url()).origin, new URL(courseUrl).origin);
		const state = () => frame.evaluate(readTerminal, "page", false);
		await poll(frame, "the program to wait", () => document.getElementById("session")?.dataset.state === "waiting");
		// No way to the list, no footer; a title that names the program.
		const hidden = await frame.evaluate(() =>
			["#choose", "#bar > p:first-child", "#about", "footer"].map((s) => getComputedStyle(document.querySelector(s)).display === "none" || document.querySelector(s).hidden));
		assert.deepEqual(hidden, [true, true, true, true]);
		assert.match(await frame.evaluate(() => document.title), /^proverb_reply - /);
		// Keys typed in the frame reach the program.
		await frame.click("#terminal");
		await tab.page.keyboard.type("4");
		await tab.page.keyboard.press("Enter");
		await poll(frame, "the program's end", () => document.getElementById("session").dataset.state === "ended");
		const shown = await state();
		assert.equal(shown.status, "proverb_reply ended: exit status 0.");
		assert.ok((await frame.evaluate(readTerminal, "page", true)).lines.some((line) => line.includes("Very clever")));
		// Its steps, and a link to the run.
		await frame.click("#next");
		assert.equal(await frame.evaluate(() => document.querySelectorAll("[data-now]").length > 0), true);
		await frame.click("#share");
		const link = await poll(frame, "the link", () => document.getElementById("link").value);
		// Made in the frame, the link opens framed too.
		assert.ok(link.endsWith("index.html?program=proverb_reply&input=4%0A&at=1.1&embed"), link);
		// The course page is the only page of another origin that was asked
		// for: the framed page asked for nothing outside its folder.
		tab.outside = tab.outside.filter((url) => !url.startsWith(courseUrl));
	} finally {
		await tab.close();
	}
});
