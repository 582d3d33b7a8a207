// SPDX-License-Identifier: MIT
// A page for the classroom: after each answer, what ran and where the
// program waits are in view with the line being typed, on a projector, a
// wide screen, at 200% zoom and on a phone; the header folds away; one text
// size serves the terminal and the source, and is kept for the next visit;
// keys go back to the terminal after a button.
import assert from "node:assert/strict";
import { test } from "node:test";
import { programPage, visit, windows } from "./page.mjs";

// What of the glance is not in view: the line being typed, and in each
// source the line where the program waits and another line that ran for
// the answer, or the step shown, and, unless `pair`, the values. Once the
// program has ended, the line after its last output, "Run again" with the
// focus, and in each source the last line that ran, alone. A line is in view when
// all of it is within the window and within its source's box. Answers ""
// when all of it is.
function glanceMissing(pair, ended = false) {
	const height = window.visualViewport?.height ?? window.innerHeight;
	const width = window.innerWidth;
	const within = (box, outer) =>
		box.height > 0 && box.top >= outer.top - 1 && box.bottom <= outer.bottom + 1 && box.left >= outer.left - 1 && box.right <= outer.right + 1;
	const screen = { top: 0, bottom: height, left: 0, right: width };
	const seen = (e) => {
		const box = e.getBoundingClientRect();
		const pre = e.closest("pre")?.getBoundingClientRect() ?? screen;
		return within(box, screen) && box.top >= pre.top - 1 && box.bottom <= pre.bottom + 1;
	};
	const missing = [];
	const where = (e) => {
		const box = e.getBoundingClientRect();
		return `${Math.round(box.top)}-${Math.round(box.bottom)} of ${height}`;
	};
	const typed = document.getElementById("terminal").xterm.textarea;
	if (!seen(typed)) missing.push(`the line being typed (${where(typed)})`);
	const again = document.getElementById("again");
	if (ended && document.activeElement !== again) missing.push(`the focus on Run again: it is on ${document.activeElement.id}`);
	if (ended && !seen(again)) missing.push(`Run again (${where(again)})`);
	for (const part of document.querySelectorAll("#sources [data-program]")) {
		const name = part.dataset.program;
		const shown = ended
			? [...part.querySelectorAll("[data-ran]")].at(-1)
			: part.querySelector("[data-now]") ?? part.querySelector("[data-waits]");
		if (!shown) missing.push(`${name}'s marked line: none`);
		else if (!seen(shown)) missing.push(`${name}'s line ${shown.dataset.line} (${where(shown)})`);
		// The step shown is a line that ran; where the program waits, another
		// line that ran shows beside it.
		const ran = [...part.querySelectorAll("[data-ran]")].filter((e) => e !== shown);
		if (!ended && !shown?.hasAttribute("data-now") && ran.length && !ran.some(seen)) missing.push(`any other line that ran in ${name}`);
		if (pair) continue;
		const values = part.querySelector(".values");
		const set = [...values.querySelectorAll("[data-variable]:not([data-out-of-scope])")];
		if (!seen(values)) missing.push(`${name}'s values (${where(values)})`);
		else if (!set.some((e) => within(e.getBoundingClientRect(), values.getBoundingClientRect())))
			missing.push(`any value in scope in ${name}'s values`);
	}
	return missing.join("; ");
}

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

// The windows of a classroom (page.mjs's windows): a projector's, a wide
// screen's, 960x540 and 640x400 at 200% zoom, and two phones', the second
// with its keyboard up.
// Where the glance must fit, for one program and for the pair.
const glanceWindows = ["1920x1080", "1280x800", "960x540 at 200%", "390x844", "390x460"];
const pairWindows = ["1920x1080", "1280x800", "960x540 at 200%"];

// Four answers to the calculator, each at its prompt.
const answers = [
	["7", "Enter num1 : "],
	["2", "Enter num2 : "],
	["4", "Choose menu : "],
	["1", "Enter num1 : "],
];

// The source's part of the page, held back until the program waits: the
// page is fitted to the window while "Starting..." shows, or after.
const sourceFile = "programs/calc_ladder.html";

test("after each answer, the line being typed, the line where the program waits, a line that ran and the values are in view together; so is each step's line", async () => {
	for (const { name: size, ...viewport } of windows.filter((w) => glanceWindows.includes(w.name)))
		for (const late of [false, true]) {
			const name = `${size}${late ? ", the source late" : ""}`;
			await visit(
				programPage("calc_ladder"),
				async (tab) => {
					if (late) {
						await tab.waiting(answers[0][1]);
						tab.release();
					}
					await tab.poll("the source", () => document.querySelector(".program code") !== null);
					for (const [answer, prompt] of answers) {
						await tab.waiting(prompt);
						await tab.type(`${answer}\n`);
						await tab.waiting();
						assert.equal(await tab.evaluate(glanceMissing, false), "", `${name}, after ${answer}: not in view`);
					}
					// Steps through the answer, by the keys, the focus off the
					// terminal.
					await tab.evaluate(() => document.getElementById("next").focus());
					for (let step = 1; step <= 6; step++) {
						await tab.press("]");
						assert.equal(await tab.evaluate(glanceMissing, false), "", `${name}, at step ${step}: not in view`);
					}
				},
				{ viewport, hold: late ? sourceFile : null });
		}
});

test("once the program has ended, its last output, Run again with the focus, the last line that ran and the values are in view together", async () => {
	// 800x600 too: a laptop's window, where the page once scrolled the
	// terminal away to show Run again at the page's foot.
	const ends = [...windows.filter((w) => glanceWindows.includes(w.name)), { name: "800x600", width: 800, height: 600, deviceScaleFactor: 1 }];
	for (const { name, ...viewport } of ends)
		await visit(
			programPage("proverb_reply"),
			async (tab) => {
				await tab.poll("the source", () => document.querySelector(".program code") !== null);
				await tab.waiting();
				await tab.type("9\n");
				await tab.ended();
				await tab.poll("the source to show the end", () => document.querySelector(".program [data-ran]") !== null);
				assert.equal(await tab.evaluate(glanceMissing, false, true), "", `${name}: not in view`);
			},
			{ viewport });
});

test("with the pair, after each answer, the line being typed and each source's waiting line and a line that ran are in view together", async () => {
	for (const { name, ...viewport } of windows.filter((w) => pairWindows.includes(w.name)))
		await visit(
			`${programPage("calc_ladder")}&with=calc_switch`,
			async (tab) => {
				await tab.poll("both sources", () => document.querySelectorAll(".program code").length === 2);
				for (const [answer, prompt] of answers) {
					await tab.waiting(prompt);
					await tab.type(`${answer}\n`);
					await tab.waiting();
					assert.equal(await tab.evaluate(glanceMissing, true), "", `${name}, after ${answer}: not in view`);
				}
			},
			{ viewport });
});

test("in each window the line being typed and the buttons below it stay in view; where the window is high enough, the terminal keeps 12 rows and the calculator's menu fits; the header folds away", async () => {
	for (const { name, ...viewport } of windows)
		await visit(
			programPage("calc_ladder"),
			async (tab) => {
				for (const [answer, prompt] of [...answers, ["1", "Enter num2 : "]]) {
					await tab.waiting(prompt);
					await tab.type(`${answer}\n`);
				}
				await tab.waiting("Choose menu : ");
				assert.equal(await tab.evaluate(inView), "yes", name);
				// The rows that a short window gives the terminal go to the
				// source instead.
				const rows = await tab.evaluate(() => document.getElementById("terminal").xterm.rows);
				if (viewport.height < 480) {
					assert.ok(rows >= 2, `${name}: ${rows} rows`);
				} else {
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
				}
				// The header folds away: no room taken, though a screen
				// reader still finds the page's heading in it.
				assert.ok(await tab.evaluate(() => document.querySelector("header").getBoundingClientRect().height <= 1));
			},
			{ viewport });
});

test("at 960x540 at 200%, A+ and A- keep the page where it is; typing after scrolling down to the source brings the glance back into view", () =>
	visit(
		programPage("calc_ladder"),
		async (tab) => {
			await tab.poll("the source", () => document.querySelector(".program code") !== null);
			await tab.waiting();
			await tab.type("7\n");
			await tab.waiting();
			await tab.evaluate(() => window.scrollTo(0, 0));
			const inWindow = () => {
				const box = document.getElementById("larger").getBoundingClientRect();
				return box.top >= 0 && box.bottom <= (window.visualViewport?.height ?? window.innerHeight);
			};
			for (const button of ["larger", "smaller"]) {
				await tab.click(button);
				assert.ok(await tab.evaluate(inWindow), `${button}: A+ left the window`);
			}
			// Down to the list of answers, below the source; then a key typed.
			await tab.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
			await tab.evaluate(() => document.getElementById("terminal").xterm.textarea.focus({ preventScroll: true }));
			await tab.type("2");
			await tab.until("the key typed", (shown) => shown.text === "Enter num2 : 2");
			assert.equal(await tab.evaluate(glanceMissing, false), "");
		},
		{ viewport: { width: 480, height: 270, deviceScaleFactor: 2 } }));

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

// The line that wrote the reply to the third answer, in each program, and
// the line where both then wait.
const replies = {
	9: { calc_ladder: 79, calc_switch: 87 },
	4: { calc_ladder: 73, calc_switch: 78 },
};
const waitsAt = 32;

// Which of `lines` (a source's line numbers, by program) are not in view,
// within the window and within their source's box, and whether the line
// being typed is not: "" when all are.
function linesMissing(lines) {
	const height = window.visualViewport?.height ?? window.innerHeight;
	const seen = (e) => {
		const box = e.getBoundingClientRect();
		const pre = e.closest("pre")?.getBoundingClientRect() ?? { top: 0, bottom: height };
		return box.height > 0 && box.top >= -1 && box.bottom <= height + 1 && box.top >= pre.top - 1 && box.bottom <= pre.bottom + 1;
	};
	const missing = [];
	if (!seen(document.getElementById("terminal").xterm.textarea)) missing.push("the line being typed");
	for (const [name, numbers] of Object.entries(lines))
		for (const n of numbers) {
			const line = document.querySelector(`[data-program="${name}"] [data-line="${n}"]`);
			if (!line || !seen(line)) missing.push(`${name}'s line ${n}`);
		}
	return missing.join("; ");
}

// Types 7, 2 and `choice` at the calculator's prompts, and waits for the
// third answer's trace in each source.
async function thirdAnswer(tab, choice, names) {
	await tab.poll("the sources", (n) => document.querySelectorAll(".program code").length === n, names.length);
	for (const [answer, prompt] of [["7", "Enter num1 : "], ["2", "Enter num2 : "], [choice, "Choose menu : "]]) {
		await tab.waiting(prompt);
		await tab.type(`${answer}\n`);
	}
	await tab.waiting("Enter num1 : ");
	await tab.poll("each source to show the third answer", (n) =>
		document.querySelectorAll('#answers [data-answer="3"]').length === 1 &&
		document.querySelectorAll("[data-waits]").length === n, names.length);
}

test("after 7, 2, 9 and after 7, 2, 4, each source shows the line that wrote the reply with the line where it waits, the line being typed in view; the note says which lines decided", async () => {
	const cases = [
		...windows.filter((w) => glanceWindows.includes(w.name)).map((w) => ({ window: w, names: ["calc_ladder"] })),
		...windows.filter((w) => ["1280x800"].includes(w.name)).map((w) => ({ window: w, names: ["calc_ladder", "calc_switch"] })),
	];
	for (const { window: { name, ...viewport }, names } of cases)
		for (const choice of ["9", "4"])
			await visit(
				`${programPage(names[0])}${names[1] ? `&with=${names[1]}` : ""}`,
				async (tab) => {
					await thirdAnswer(tab, choice, names);
					const lines = Object.fromEntries(names.map((n) => [n, [replies[choice][n], waitsAt]]));
					assert.equal(await tab.evaluate(linesMissing, lines), "", `${name}, ${names.join(" and ")}, after 7, 2, ${choice}: not in view`);
					const note = await tab.evaluate(() => document.querySelector(".program .trace").textContent);
					assert.match(note, new RegExp(`line ${replies[choice].calc_ladder} wrote the reply`), `${name}: ${note}`);
				},
				{ viewport });
});

test("a fold between the lines that decided opens on a click", () =>
	visit(
		programPage("calc_ladder"),
		async (tab) => {
			await thirdAnswer(tab, "9", ["calc_ladder"]);
			const fold = await tab.evaluate(() => document.querySelector("[data-fold]")?.dataset.fold ?? null);
			assert.equal(fold, "33 to 75");
			// The fold counts the lines it holds in the numbers below it.
			assert.equal(await tab.evaluate(() => document.querySelector("[data-fold]").style.counterIncrement), "line 42");
			await tab.clickOn("[data-fold]");
			await tab.poll("the fold to open", () => !document.querySelector("[data-fold], [data-folded]"));
			assert.equal(await tab.evaluate(() => getComputedStyle(document.querySelector('[data-line="50"]')).display), "block");
		},
		{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));

test("at 1280x800, after 7, 2, 4, A+ and A- keep the waiting line and the line that wrote the reply in view; a step's line stays in view too", () =>
	visit(
		programPage("calc_ladder"),
		async (tab) => {
			await thirdAnswer(tab, "4", ["calc_ladder"]);
			const lines = { calc_ladder: [replies[4].calc_ladder, waitsAt] };
			for (const button of ["larger", "smaller"]) {
				await tab.click(button);
				assert.equal(await tab.evaluate(linesMissing, lines), "", `after ${button}`);
			}
			await tab.click("next");
			await tab.poll("the step", () => document.querySelector("[data-now]") !== null);
			for (const button of ["larger", "smaller"]) {
				await tab.click(button);
				const now = await tab.evaluate(() => Number(document.querySelector("[data-now]").dataset.line));
				assert.equal(await tab.evaluate(linesMissing, { calc_ladder: [now] }), "", `at a step, after ${button}`);
			}
		},
		{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));

test("a step changes no size: the terminal's rows and each source's box are the same at the wait and at each step", async () => {
	const sizes = () => ({
		rows: document.getElementById("terminal").xterm.rows,
		boxes: [...document.querySelectorAll(".program pre")].map((pre) => Math.round(pre.getBoundingClientRect().height)),
	});
	for (const { name, ...viewport } of windows)
		for (const names of [["calc_ladder"], ["calc_ladder", "calc_switch"]])
			await visit(
				`${programPage(names[0])}${names[1] ? `&with=${names[1]}` : ""}`,
				async (tab) => {
					await thirdAnswer(tab, "4", names);
					const before = await tab.evaluate(sizes);
					for (let step = 1; step <= 3; step++) {
						await tab.click("next");
						await tab.poll(`step ${step}`, (k) => document.getElementById("step").textContent.startsWith(`step ${k} `), step);
						assert.deepEqual(await tab.evaluate(sizes), before, `${name}, ${names.join(" and ")}, at step ${step}`);
					}
					await tab.click("latest");
					await tab.poll("the wait", () => document.getElementById("past").hidden);
					assert.deepEqual(await tab.evaluate(sizes), before, `${name}, ${names.join(" and ")}, back at the wait`);
				},
				{ viewport });
});

// Where the step's outcome is not beside its count: shown, within the
// window, its first line on the count's line; "" when it is.
function outcomeMissing() {
	const height = window.visualViewport?.height ?? window.innerHeight;
	const [count, outcome] = ["step", "outcome"].map((id) => document.getElementById(id));
	const first = (e) => e.getClientRects()[0] ?? null;
	const [c, o] = [first(count), first(outcome)];
	if (!outcome.textContent) return "no outcome";
	if (!c || !o) return `not shown: the count ${c ? "is" : "is not"}, the outcome ${o ? "is" : "is not"}`;
	if (o.top < -1 || o.bottom > height + 1 || o.right > window.innerWidth + 1) return `out of the window: ${Math.round(o.top)}-${Math.round(o.bottom)} of ${height}`;
	if (Math.abs(o.top - c.top) > 2 || o.left < c.right - 1) return `not beside the count: ${count.textContent} at ${Math.round(c.top)}, ${outcome.textContent} at ${Math.round(o.top)}`;
	return "";
}

test("at every size, with one program and with the pair, each step's outcome stands beside its count", async () => {
	for (const { name, ...viewport } of windows)
		for (const names of [["calc_ladder"], ["calc_ladder", "calc_switch"]])
			await visit(
				`${programPage(names[0])}${names[1] ? `&with=${names[1]}` : ""}`,
				async (tab) => {
					await thirdAnswer(tab, "4", names);
					await tab.evaluate(() => document.getElementById("next").focus());
					// Past line 32, where each pass waits, to the tests of the
					// menu's choice, whose outcomes say true or false.
					let tested = false;
					for (let step = 1; step <= 8; step++) {
						await tab.press("]");
						await tab.poll(`step ${step}`, (k) => document.getElementById("step").textContent.startsWith(`step ${k} `), step);
						assert.equal(await tab.evaluate(outcomeMissing), "", `${name}, ${names.join(" and ")}, at step ${step}`);
						tested ||= await tab.evaluate(() => /: (true|false)/.test(document.getElementById("outcome").textContent));
					}
					assert.ok(tested, `${name}, ${names.join(" and ")}: no step of eight tested anything`);
				},
				{ viewport });
});

// Of the pair, what is not in view at a step: the line being typed, the
// terminal's whole box if `whole`, the step buttons, and in each source whose box shows
// its line of the step (where it moves, or holds), within the window and
// its box, and the name of each other source, a tap away; "" when all
// are.
function pairStepMissing(whole) {
	const height = window.visualViewport?.height ?? window.innerHeight;
	const seen = (e) => {
		const box = e.getBoundingClientRect();
		const pre = e.closest("pre")?.getBoundingClientRect() ?? { top: 0, bottom: height };
		return box.height > 0 && box.top >= -1 && box.bottom <= height + 1 && box.top >= pre.top - 1 && box.bottom <= pre.bottom + 1;
	};
	const missing = [];
	for (const [what, e] of [["the line being typed", document.getElementById("terminal").xterm.textarea], ["the terminal", whole && document.getElementById("terminal")], ["Next step", document.getElementById("next")]])
		if (e && !seen(e)) missing.push(what);
	for (const part of document.querySelectorAll("#sources [data-program]")) {
		const line = part.querySelector("[data-now], [data-holds]");
		if (!part.querySelector("pre").getClientRects().length) {
			if (!seen(part.querySelector("h3 button"))) missing.push(`${part.dataset.program}'s name`);
		} else if (!line || !seen(line)) missing.push(`${part.dataset.program}'s line of the step`);
	}
	return missing.join("; ");
}

// The short windows, and whether the terminal's whole box stays in view
// when stepping: at 640x400 at 200% a step's row takes two lines, and the
// terminal's top row goes above the window, its line being typed still in
// view.
const shortWindows = { "960x540 at 200%": true, "640x400 at 200%": false, "390x460": true };

test("with the pair in a short window, stepping keeps the terminal, the step buttons and each source's line of the step in view", async () => {
	for (const { name, ...viewport } of windows.filter((w) => w.name in shortWindows))
		await visit(
			`${programPage("calc_ladder")}&with=calc_switch`,
			async (tab) => {
				await thirdAnswer(tab, "4", ["calc_ladder", "calc_switch"]);
				await tab.click("next");
				await tab.evaluate(() => document.getElementById("next").focus());
				for (let step = 1; step <= 8; step++) {
					if (step > 1) await tab.press("]");
					await tab.poll(`step ${step}`, (k) => document.getElementById("step").textContent.startsWith(`step ${k} `), step);
					assert.equal(await tab.evaluate(pairStepMissing, shortWindows[name]), "", `${name}, at step ${step}: not in view`);
				}
			},
			{ viewport });
});

test("with the pair on a phone, the terminal's line being typed and one source are in view, the other a tap on its name away; each name is its own box's title", () =>
	visit(
		`${programPage("calc_ladder")}&with=calc_switch`,
		async (tab) => {
			await thirdAnswer(tab, "4", ["calc_ladder", "calc_switch"]);
			// What is not in view: the line being typed, where the shown
			// source waits, and the other's name; and whether a name stands
			// above its own box or on its top edge, with no other box between.
			const missing = () => {
				const height = window.innerHeight;
				const within = (e) => {
					const box = e.getBoundingClientRect();
					const pre = e.closest("pre")?.getBoundingClientRect() ?? { top: 0, bottom: height };
					return box.height > 0 && box.top >= -1 && box.bottom <= height + 1 && box.top >= pre.top - 1 && box.bottom <= pre.bottom + 1;
				};
				const out = [];
				if (!within(document.getElementById("terminal").xterm.textarea)) out.push("the line being typed");
				const parts = [...document.querySelectorAll("#sources [data-program]")];
				const shown = parts.filter((part) => part.querySelector("pre").getClientRects().length);
				if (shown.length !== 1) out.push(`${shown.length} sources shown`);
				for (const part of parts) {
					const name = part.querySelector("h3").getBoundingClientRect();
					if (!within(part.querySelector("h3 button"))) out.push(`${part.dataset.program}'s name`);
					if (!shown.includes(part)) continue;
					const waits = part.querySelector("[data-waits]");
					if (!waits || !within(waits)) out.push(`${part.dataset.program}'s waiting line`);
					const box = part.querySelector("pre").getBoundingClientRect();
					if (name.top > box.top + 1) out.push(`${part.dataset.program}'s name below its box`);
					for (const other of parts.filter((p) => p !== part))
						if (other.getBoundingClientRect().top > name.bottom && other.getBoundingClientRect().bottom < box.top) out.push(`a box between ${part.dataset.program}'s name and its box`);
				}
				return out.join("; ");
			};
			assert.equal(await tab.evaluate(missing), "", "at first");
			assert.deepEqual(await tab.evaluate(() => [...document.querySelectorAll("[data-open]")].map((e) => e.dataset.program)), ["calc_ladder"]);
			await tab.clickOn('[data-program="calc_switch"] h3 button');
			await tab.poll("calc_switch's source", () => document.querySelector('[data-program="calc_switch"] pre').getClientRects().length > 0);
			assert.equal(await tab.evaluate(missing), "", "after a tap on calc_switch.cpp");
			// A tap on a name leaves the keys where they were.
			await tab.press("]");
			await tab.poll("step 1", () => document.getElementById("step").textContent.startsWith("step 1 "));
			await tab.clickOn('[data-program="calc_ladder"] h3 button');
			await tab.poll("calc_ladder's source", () => document.querySelector('[data-program="calc_ladder"] pre').getClientRects().length > 0);
			assert.ok(await tab.evaluate(() => document.querySelector('[data-program="calc_ladder"] [data-now]')?.getBoundingClientRect().height > 0), "the step's line in calc_ladder");
		},
		{ viewport: (({ width, height, deviceScaleFactor }) => ({ width, height, deviceScaleFactor }))(windows.find((w) => w.name === "390x844")) }));
