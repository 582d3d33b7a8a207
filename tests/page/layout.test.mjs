// SPDX-License-Identifier: MIT
// The terminal fits the window, on a phone, at 200% zoom and on a
// projector; its text size changes, and is kept for the next visit.
import assert from "node:assert/strict";
import { test } from "node:test";
import { programPage, visit } from "./page.mjs";

// Whether the line being typed and the buttons below the terminal are
// within the window, to a pixel's rounding; if not, where they are.
function inView() {
	const height = window.visualViewport?.height ?? window.innerHeight;
	const keys = document.getElementById("keys");
	const term = document.getElementById("terminal").xterm;
	const boxes = [term.textarea, ...(keys.hidden ? [] : [keys])].map((e) => e.getBoundingClientRect());
	if (boxes.every((box) => box.top >= -1 && box.bottom <= height + 1)) return "yes";
	return `no: the window is ${height} high, and they are at ${boxes.map((b) => `${b.top}-${b.bottom}`).join(" and ")}`;
}

test("the line being typed and the buttons below the terminal stay in the window after five answers, at six sizes", async () => {
	const windows = [
		[1280, 800, 1],
		[960, 540, 2],
		[640, 400, 2],
		[390, 844, 3],
		[390, 460, 3],
		[1920, 1080, 1],
	];
	// Five answers to the calculator, each at its prompt.
	const answers = [
		["7", "Enter num1 : "],
		["2", "Enter num2 : "],
		["4", "Choose menu : "],
		["1", "Enter num1 : "],
		["1", "Enter num2 : "],
	];
	for (const [width, height, deviceScaleFactor] of windows)
		await visit(
			programPage("calc_ladder"),
			async (tab) => {
				for (const [answer, prompt] of answers) {
					await tab.waiting(prompt);
					await tab.type(`${answer}\n`);
				}
				await tab.waiting("Choose menu : ");
				assert.equal(await tab.evaluate(inView), "yes", `${width}x${height}`);
			},
			{ viewport: { width, height, deviceScaleFactor } });
});

test("A+ and A- change the terminal's text size, which the next visit keeps", async () => {
	const size = () => document.getElementById("terminal").xterm.options.fontSize;
	const before = await visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		const first = await tab.evaluate(size);
		await tab.click("larger");
		await tab.click("larger");
		await tab.click("smaller");
		assert.equal(await tab.evaluate(size), first + 2);
		return first;
	});
	await visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		assert.equal(await tab.evaluate(size), before + 2);
		// Back to the size the first visit found, for the tests after.
		await tab.click("smaller");
	});
});
