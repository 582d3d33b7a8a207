// SPDX-License-Identifier: MIT
// A page for the classroom: the terminal fits the window, on a projector, a
// wide screen, at 200% zoom and on a phone; the header folds away; one text
// size serves the terminal and the source, and is kept for the next visit;
// keys go back to the terminal after a button.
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

// The windows of a classroom: a projector's, a wide screen's, 960x540 at
// 200% zoom (a window of half its pixels, each drawn twice), and two
// phones', the second with its keyboard up.
const windows = [
	{ name: "1280x800", width: 1280, height: 800, deviceScaleFactor: 1 },
	{ name: "1920x1080", width: 1920, height: 1080, deviceScaleFactor: 1 },
	{ name: "960x540 at 200%", width: 480, height: 270, deviceScaleFactor: 2 },
	{ name: "390x844", width: 390, height: 844, deviceScaleFactor: 3 },
	{ name: "390x460", width: 390, height: 460, deviceScaleFactor: 3 },
];

test("in each window the terminal keeps 12 rows or more, the calculator's menu fits, and the line being typed and the buttons below it stay in view", async () => {
	// Five answers to the calculator, each at its prompt.
	const answers = [
		["7", "Enter num1 : "],
		["2", "Enter num2 : "],
		["4", "Choose menu : "],
		["1", "Enter num1 : "],
		["1", "Enter num2 : "],
	];
	for (const { name, ...viewport } of windows)
		await visit(
			programPage("calc_ladder"),
			async (tab) => {
				for (const [answer, prompt] of answers) {
					await tab.waiting(prompt);
					await tab.type(`${answer}\n`);
				}
				await tab.waiting("Choose menu : ");
				assert.equal(await tab.evaluate(inView), "yes", name);
				const rows = await tab.evaluate(() => document.getElementById("terminal").xterm.rows);
				assert.ok(rows >= 12, `${name}: ${rows} rows`);
				// The pass that shows the menu: from "Enter num1 : " to
				// "Choose menu : ", all on the screen at once.
				const shown = await tab.evaluate(() => {
					const buffer = document.getElementById("terminal").xterm.buffer.active;
					const lines = [];
					for (let y = buffer.viewportY; y <= buffer.baseY + buffer.cursorY; y++)
						lines.push(buffer.getLine(y).translateToString(true));
					return lines;
				});
				const from = shown.lastIndexOf("Enter num1 : 1");
				assert.ok(from >= 0 && shown.length - from >= 10, `${name}: the menu does not fit:\n${shown.join("\n")}`);
				// The header folds away: no room taken, though a screen
				// reader still finds the page's heading in it.
				assert.ok(await tab.evaluate(() => document.querySelector("header").getBoundingClientRect().height <= 1));
			},
			{ viewport });
});

test("A+ and A- change the text of the terminal and of the source alike, and the next visit keeps the size", async () => {
	const sizes = () => ({
		terminal: document.getElementById("terminal").xterm.options.fontSize,
		source: parseFloat(getComputedStyle(document.querySelector(".program pre")).fontSize),
	});
	const source = (tab) => tab.poll("the source", () => document.querySelector(".program pre") !== null);
	const before = await visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await source(tab);
		const first = await tab.evaluate(sizes);
		assert.equal(first.source, first.terminal);
		await tab.click("larger");
		await tab.click("larger");
		await tab.click("smaller");
		assert.deepEqual(await tab.evaluate(sizes), { terminal: first.terminal + 2, source: first.terminal + 2 });
		return first.terminal;
	});
	await visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await source(tab);
		assert.deepEqual(await tab.evaluate(sizes), { terminal: before + 2, source: before + 2 });
		// Back to the size the first visit found, for the tests after.
		await tab.click("smaller");
	});
});

test("a button pressed with Enter keeps the keys: Enter pressed twice hands the program no empty line", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await tab.evaluate(() => {
			HTMLAnchorElement.prototype.click = () => {};
		});
		for (const button of ["larger", "smaller", "save", "share"]) {
			await tab.evaluate((id) => document.getElementById(id).focus(), button);
			await tab.press("Enter");
			await tab.press("Enter");
			assert.equal(await tab.evaluate(() => document.activeElement.id), button);
		}
		assert.equal(await tab.evaluate(() => document.querySelectorAll("#answers [data-answer]").length), 0);
		assert.equal(await tab.evaluate(() => document.getElementById("session").dataset.state), "waiting");
	}));

test("after a click on A-, A+, Copy, Save or Link, typed keys go to the terminal again", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		// Neither the clipboard nor a download is needed here.
		await tab.evaluate(() => {
			HTMLAnchorElement.prototype.click = () => {};
		});
		for (const button of ["smaller", "larger", "copy", "save", "share"]) {
			await tab.click(button);
			await tab.poll(`the terminal to have the keys after ${button}`, () =>
				document.activeElement === document.getElementById("terminal").xterm.textarea);
		}
		await tab.type("9\n");
		assert.equal((await tab.ended()).status, "proverb_reply ended: exit status 0.");
	}));
