// SPDX-License-Identifier: MIT
// Watching a program run: for each answer, the lines that ran for it, the
// line where the program then waits, and the values of main's variables
// there; the answers to step through; the calculator pair side by side.
//
// The lines that ran are checked against a table written by hand, which
// names each line by its text, not its number: what a person reading the
// source says must run for an answer, and what must not.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { program, programPage, visit } from "./page.mjs";

// The number of the line of `name`'s source whose text, less its indent,
// is `text`; the test fails if there is no such line, or more than one.
function lineOf(name, text) {
	const lines = readFileSync(program(name).source, "utf8").split("\n");
	const found = lines.flatMap((line, i) => (line.trim() === text ? [i + 1] : []));
	assert.equal(found.length, 1, `${name} has ${found.length} lines "${text}"`);
	return found[0];
}

// What the page shows of `name` for the answer shown: the numbers of the
// lines that ran, the line where it waits (0 where it waits nowhere), and
// whether that line says so in words.
function traceOf(name) {
	const part = document.querySelector(`#sources [data-program="${name}"]`);
	const waits = part.querySelector("[data-waits]");
	return {
		ran: [...part.querySelectorAll("[data-ran]")].map((e) => Number(e.dataset.line)),
		waits: waits ? Number(waits.dataset.line) : 0,
		said: waits ? getComputedStyle(waits, "::after").content : "",
	};
}

// The values that the page shows of `name`'s variables; a variable out of
// scope is marked so, and shows no value.
function valuesOf(name) {
	const part = document.querySelector(`#sources [data-program="${name}"]`);
	return Object.fromEntries(
		[...part.querySelectorAll("[data-variable]")].map((e) => [
			e.dataset.variable,
			e.hasAttribute("data-out-of-scope") ? `out of scope: ${e.textContent}` : e.textContent,
		]));
}

// Opens `query`, types `answers` each at its prompt, and waits until the
// page shows what ran for the last.
async function answered(tab, answers) {
	await tab.poll("the source", () => document.querySelector(".program code") !== null);
	for (const answer of answers) {
		await tab.settled();
		await tab.type(`${answer}\n`);
	}
	await tab.settled();
	await tab.poll("what ran for the last answer", (count) => {
		const last = document.querySelector(`#answers [data-answer="${count}"]`);
		return last && !last.textContent.includes("not read");
	}, answers.length);
}

// For each program, answers, and the lines that must and must not run for
// the last of them, by their text; and where the program then waits.
const table = [
	{
		name: "calc_ladder",
		answers: ["7", "2", "4"],
		ran: ["else if (choice == 1)", "else if (choice == 2)", "else if (choice == 3)", "else if (choice == 4)",
			'std::cout << "Ans Num1 / Num2 = " << quot;', "while (choice != 6) {"],
		not: ["else if (choice == 5)", "else if (choice == 6)", 'std::cout << "Invalid Menu";',
			'std::cout << "Ans Num1 + Num2 = " << static_cast<int>(a + b);'],
		waits: "const bool ended = (std::cin >> std::ws).eof();",
	},
	{
		name: "calc_switch",
		answers: ["7", "2", "4"],
		ran: ["switch (choice) {", "case 4:", 'std::cout << "Ans Num1 / Num2 = " << quot;'],
		not: ["case 1:", "case 2:", "case 3:", "case 5:", "case 6:", "default:"],
		waits: "const bool ended = (std::cin >> std::ws).eof();",
	},
	{
		name: "calc_switch",
		answers: ["1", "1", "9"],
		ran: ["default:", 'std::cout << "Invalid Menu";'],
		not: ["case 1:", "case 4:", 'std::cout << "Ans Num1 / Num2 = " << quot;'],
		waits: "const bool ended = (std::cin >> std::ws).eof();",
	},
	{
		name: "proverb_reply",
		answers: ["2"],
		ran: ["switch (number) {", "case 2:", "case 6:", "return 0;"],
		not: ["case 1:", "case 9:", 'std::cout << "Very clever. Try again.\\n";',
			'std::cerr << name << ": the answer is not a number\\n";'],
		waits: null,
	},
	{
		name: "grade_report",
		answers: ["Ann", "Lee", "S1", "85"],
		ran: ["std::cin >> point;", "const char grade = point >= 90 ? 'A' : point >= 80 ? 'B' : point >= 70 ? 'C' : point >= 60 ? 'D' : 'F';"],
		not: ["std::cin >> firstname;", 'std::cerr << name << ": input ended before the record was complete\\n";'],
		waits: null,
	},
];

test("the lines that ran for an answer are those a table written by hand names, and the line where the program then waits says so", async () => {
	for (const row of table)
		await visit(programPage(row.name), async (tab) => {
			await answered(tab, row.answers);
			const shown = await tab.evaluate(traceOf, row.name);
			const what = `${row.name}, answers ${row.answers.join(" ")}`;
			for (const text of row.ran) assert.ok(shown.ran.includes(lineOf(row.name, text)), `${what}: "${text}" did not run`);
			for (const text of row.not) assert.ok(!shown.ran.includes(lineOf(row.name, text)), `${what}: "${text}" ran`);
			assert.equal(shown.waits, row.waits === null ? 0 : lineOf(row.name, row.waits), what);
			if (row.waits !== null) assert.match(shown.said, /waits here/, what);
		});
});

test("the line where the program waits is scrolled into the source's view", () =>
	visit(
		programPage("calc_ladder"),
		async (tab) => {
			await answered(tab, ["7", "2", "4"]);
			const seen = await tab.evaluate(() => {
				const line = document.querySelector("[data-waits]").getBoundingClientRect();
				const box = document.querySelector(".program pre").getBoundingClientRect();
				return line.top >= box.top && line.bottom <= box.bottom;
			});
			assert.ok(seen);
		},
		{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));

test("the values of main's variables where the program waits: numbers, texts quoted, pointers as what they lead to, not set, and out of scope", async () => {
	await visit(programPage("calc_ladder"), async (tab) => {
		await answered(tab, ["7", "2", "4"]);
		const values = await tab.evaluate(valuesOf, "calc_ladder");
		assert.equal(values.name, '"calc_ladder"');
		assert.equal(values.num1, "7");
		assert.equal(values.num2, "2");
		assert.equal(values.choice, "4");
		assert.equal(values.got, "0");
		assert.equal(values.answer, "{\u2192 num1, \u2192 num2, \u2192 choice}");
		assert.match(values.prompt, /^\{"\\nEnter num1 : ", "Enter num2 : ", "Calculator Menu : \\n/);
		// The next pass waits before the quotient's declaration: it is not
		// in scope there, and shows no value from the pass before.
		assert.equal(values.quot, "out of scope: not set yet");
	});
	await visit(programPage("grade_report"), async (tab) => {
		await answered(tab, ["Ann", "L\u00e9e"]);
		const values = await tab.evaluate(valuesOf, "grade_report");
		assert.equal(values.firstname, '"Ann"');
		assert.equal(values.lastname, '"L\u00e9e"');
		// Declared with no value, and not yet read.
		assert.equal(values.student_id, "not set");
		assert.equal(values.grade, "out of scope: not set yet");
		assert.equal(values.limit, "{19, 19, 8}");
		await tab.type("S1\n85\n");
		await tab.ended();
		assert.equal((await tab.evaluate(valuesOf, "grade_report")).grade, "'B'");
	});
});

test("the answers typed are a list to step through, by a click or with the arrow keys, again after Run again", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		const waitsAt = () => tab.evaluate(traceOf, "calc_ladder").then((t) => t.waits);
		const reading = lineOf("calc_ladder", "const bool ended = (std::cin >> std::ws).eof();");
		for (let round = 0; round < 2; round++) {
			await answered(tab, ["7", "2"]);
			const answers = await tab.evaluate(() => [...document.querySelectorAll("#answers [data-answer]")].map((e) => e.dataset.answer));
			assert.deepEqual(answers, ["1", "2"]);
			await tab.clickOn('#answers [data-answer="1"]');
			const first = await tab.evaluate(traceOf, "calc_ladder");
			assert.equal(first.waits, reading);
			assert.equal(await tab.evaluate(() => document.querySelector('#answers [data-answer="1"]').getAttribute("aria-selected")), "true");
			// The two answers run the same lines of the loop that reads
			// them; the values at each wait tell them apart.
			const values = async () => {
				const { num1, num2, got } = await tab.evaluate(valuesOf, "calc_ladder");
				return { num1, num2, got };
			};
			assert.deepEqual(await values(), { num1: "7", num2: "0", got: "1" });
			await tab.page.keyboard.press("ArrowRight");
			await tab.poll("answer 2 chosen", () =>
				document.querySelector('#answers [data-answer="2"]').getAttribute("aria-selected") === "true");
			assert.equal(await waitsAt(), reading);
			assert.deepEqual(await values(), { num1: "7", num2: "2", got: "2" });
			await tab.page.keyboard.press("ArrowLeft");
			await tab.poll("answer 1 chosen again", () =>
				document.querySelector('#answers [data-answer="1"]').getAttribute("aria-selected") === "true");
			await tab.click("restart");
			await tab.waiting();
			assert.deepEqual(await tab.evaluate(() => document.querySelectorAll("#answers [data-answer]").length), 0);
		}
	}));

test("a run opened from a link lists its answers, to step through", () =>
	visit(`${programPage("proverb_reply")}&input=%0A9%0A`, async (tab) => {
		await tab.ended();
		await tab.poll("the source", () => document.querySelector(".program code") !== null);
		const answers = await tab.evaluate(() => [...document.querySelectorAll("#answers [data-answer]")].map((e) => e.textContent));
		assert.equal(answers.length, 2);
		assert.match(answers[0], /an empty line/);
		assert.match(answers[1], /9/);
		await tab.clickOn('#answers [data-answer="1"]');
		const first = await tab.evaluate(traceOf, "proverb_reply");
		assert.equal(first.waits, lineOf("proverb_reply", "const bool ended = (std::cin >> std::ws).eof();"));
	}));

test("the calculator pair side by side: each program's source, an answer typed once going to both, each showing what ran for it", () =>
	visit(`${programPage("calc_ladder")}&with=calc_switch`, async (tab) => {
		await answered(tab, ["7", "2", "4"]);
		const ladder = await tab.evaluate(traceOf, "calc_ladder");
		const sw = await tab.evaluate(traceOf, "calc_switch");
		assert.ok(ladder.ran.includes(lineOf("calc_ladder", "else if (choice == 3)")));
		assert.ok(sw.ran.includes(lineOf("calc_switch", "case 4:")));
		assert.ok(!sw.ran.includes(lineOf("calc_switch", "case 3:")));
		assert.equal((await tab.evaluate(valuesOf, "calc_switch")).choice, "4");
		// Side by side where the window is wide.
		const [left, right] = await tab.evaluate(() =>
			["calc_ladder", "calc_switch"].map((n) => document.querySelector(`#sources [data-program="${n}"]`).getBoundingClientRect().left));
		assert.ok(left < right);
		// A link carries the view and its answers.
		await tab.click("share");
		const link = await tab.evaluate(() => document.getElementById("link").value);
		assert.ok(link.endsWith("?program=calc_ladder&with=calc_switch&input=7%0A2%0A4%0A"), link);
	}, { viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));

test("on a narrow screen the pair stands one above the other", () =>
	visit(`${programPage("calc_switch")}&with=calc_ladder`, async (tab) => {
		await tab.poll("both sources", () => document.querySelectorAll(".program code").length === 2);
		const [top, below] = await tab.evaluate(() =>
			["calc_switch", "calc_ladder"].map((n) => {
				const { top, bottom } = document.querySelector(`#sources [data-program="${n}"]`).getBoundingClientRect();
				return { top, bottom };
			}));
		assert.ok(below.top >= top.bottom, JSON.stringify({ top, below }));
	}, { viewport: { width: 390, height: 844, deviceScaleFactor: 3 } }));

test('"Compare with" on a calculator\'s page opens the pair side by side, and "Jump to the differences" goes to the first line of code that differs, in each source', () =>
	visit(programPage("calc_switch"), async (tab) => {
		await tab.poll("the source", () => document.querySelector(".program code") !== null);
		const address = await tab.evaluate(() => location.href);
		await tab.clickOn('#sources .jump');
		const hash = await tab.evaluate(() => document.querySelector("#sources .jump").hash);
		const first = await tab.evaluate(() =>
			[...document.querySelectorAll(".program mark.line")].find((e) => !/^\s*(\/\/|$)/.test(e.textContent)).id);
		assert.equal(hash, `#${first}`);
		// The page's address, which may carry a run, stays as it was.
		assert.equal(await tab.evaluate(() => location.href), address);
		assert.equal(first, `calc_switch-line-${lineOf("calc_switch", "const char *const name = \"calc_switch\";")}`);
		await Promise.all([tab.page.waitForNavigation(), tab.clickOn('#sources .compare')]);
		await tab.poll("both sources", () => document.querySelectorAll(".program code").length === 2);
		assert.match(await tab.evaluate(() => location.search), /program=calc_switch&with=calc_ladder/);
		// In the pair, each source shows its own first difference, once the
		// page has laid itself out for the run.
		await tab.waiting();
		await tab.clickOn('#sources [data-program="calc_switch"] .jump');
		await tab.poll("each source to show its first difference", () =>
			[...document.querySelectorAll("#sources .jump")].every((jump) => {
				const line = document.getElementById(jump.hash.slice(1)).getBoundingClientRect();
				const box = document.getElementById(jump.hash.slice(1)).closest("pre").getBoundingClientRect();
				return line.top >= box.top && line.bottom <= box.bottom;
			}));
	}));

test("a screen reader hears each answer and each step in one sentence: what it wrote, where it waits, by number and its text in short, and what changed, a long value by name", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		await tab.poll("the source", () => document.querySelector(".program code") !== null);
		await tab.waiting();
		const said = () => tab.poll("a sentence", () => document.getElementById("said").textContent);
		const reading = lineOf("calc_ladder", "const bool ended = (std::cin >> std::ws).eof();");
		// The first: the values that the program set before it waits, a long
		// one by its name alone; none that is not in scope.
		assert.equal(
			await said(),
			`Before the first answer: It wrote "Enter num1 :". It waits at line ${reading} (const bool ended = \u2026). ` +
				'Changed: name "calc_ladder"; num1 0; num2 0; choice 0; answer; prompt; got 0.');
		await answered(tab, ["7"]);
		assert.equal(await said(), `Answer 1: It wrote "Enter num2 :". It waits at line ${reading} (const bool ended = \u2026). Changed: num1 7; got 1.`);
		await tab.click("next");
		assert.match(await said(), new RegExp(`^Step 1 of \\d+: line ${reading} \\(const bool ended = \u2026\\)\\.`));
		assert.equal(await tab.evaluate(() => document.getElementById("said").getAttribute("aria-live")), "polite");
		// A step that writes: what it wrote is said with it.
		await tab.evaluate(() => document.getElementById("terminal").xterm.focus());
		for (const answer of ["2", "4"]) {
			await tab.waiting();
			await tab.type(`${answer}\n`);
		}
		await tab.waiting();
		await tab.poll("the third answer's trace", () => document.querySelector('#answers [data-answer="3"]')?.textContent === "3. 4");
		await tab.clickOn(`#sources [data-line="${lineOf("calc_ladder", 'std::cout << "Ans Num1 / Num2 = " << quot;')}"]`);
		assert.match(await said(), /^Step \d+ of \d+: line 73 \(std::cout << "Ans Num1 \/ \u2026\)\. It wrote "Ans Num1 \/ Num2 = 3"\.$/);
	}));

// The step shown in `name`'s source: the line that carries data-now, what
// the page says of it, what it wrote, and the values that it changed.
function stepOf(name) {
	const part = document.querySelector(`#sources [data-program="${name}"]`);
	const now = part.querySelector("[data-now]");
	return {
		line: now ? Number(now.dataset.line) : 0,
		said: part.querySelector(".trace").textContent,
		wrote: part.querySelector("[data-wrote]").hidden ? null : part.querySelector("[data-wrote]").textContent,
		changed: [...part.querySelectorAll("[data-changed]")].map((e) => e.dataset.variable),
		got: part.querySelector('[data-variable="got"]')?.textContent ?? null,
		// The text of the terminal's cells that the page boxes, row by row,
		// and how many of the boxes the terminal has drawn.
		boxed: document.getElementById("terminal").session.boxes.map(({ marker, x, width }) =>
			document.getElementById("terminal").xterm.buffer.active.getLine(marker.line).translateToString(false, x, x + width)),
		drawn: document.querySelectorAll("#terminal .xterm-decoration.wrote").length,
	};
}

test("an answer's steps, one at a time and in order: the ladder tests each choice in turn, the switch goes to its case; each step's outcome, output and changes", () =>
	visit(`${programPage("calc_ladder")}&with=calc_switch`, async (tab) => {
		await answered(tab, ["7", "2", "4"]);
		await tab.clickOn('#answers [data-answer="3"]');
		const walk = async (name) => {
			const steps = [];
			await tab.click("previous");
			const last = await tab.evaluate(() => document.getElementById("step").textContent);
			const count = Number(last.match(/^step (\d+) of \1$/)[1]);
			// From the last step, Next goes back to where the program waits.
			await tab.click("next");
			for (let k = 0; k < count; k++) {
				await tab.click("next");
				// xterm draws a box at its next frame, not when the page
				// asks for it: the step is read once every box is drawn.
				await tab.poll("the terminal to draw the step's boxes", () => {
					const terminal = document.getElementById("terminal");
					return terminal.querySelectorAll(".xterm-decoration.wrote").length === terminal.session.boxes.length;
				});
				steps.push(await tab.evaluate(stepOf, name));
			}
			// Past the last step, the page shows where the program waits again.
			await tab.click("next");
			assert.equal(await tab.evaluate(() => document.querySelectorAll("[data-now]").length), 0);
			return steps;
		};
		const ladder = await walk("calc_ladder");
		const lines = ladder.map((s) => s.line);
		const tests = [1, 2, 3, 4].map((n) => lines.indexOf(lineOf("calc_ladder", `else if (choice == ${n})`)));
		assert.ok(tests.every((at, i) => at >= 0 && (i === 0 || at > tests[i - 1])), `the ladder's steps: ${lines}`);
		assert.match(ladder[tests[0]].said, /step \d+ of \d+: line \d+: false\./);
		assert.match(ladder[tests[3]].said, /: true\./);
		// What the division's step wrote is said, and boxed in the terminal.
		// It is the last step of the loop's body, where got still holds 3.
		const division = ladder.find((s) => s.line === lineOf("calc_ladder", 'std::cout << "Ans Num1 / Num2 = " << quot;'));
		assert.equal(division.wrote, 'It wrote "Ans Num1 / Num2 = 3", boxed in the terminal.');
		assert.deepEqual(division.boxed, ["Ans Num1 / Num2 = 3"]);
		assert.equal(division.drawn, 1);
		assert.deepEqual([division.got, division.changed], ["3", []]);
		assert.deepEqual(ladder.filter((s) => s.wrote === "It wrote nothing.").flatMap((s) => s.boxed), []);
		const quotient = ladder.find((s) => s.line === lineOf("calc_ladder", "const int quot = num2 == 0 ? 0 : num2 == -1 ? static_cast<int>(0u - a) : num1 / num2;"));
		assert.deepEqual(quotient.changed, ["quot"]);
		// The switch, stepped beside it, goes from its switch to case 4.
		await tab.click("previous");
		await tab.clickOn(`#sources [data-program="calc_switch"] [data-line="${lineOf("calc_switch", "switch (choice) {")}"]`);
		const at = await tab.evaluate(stepOf, "calc_switch");
		assert.equal(at.line, lineOf("calc_switch", "switch (choice) {"));
		assert.match(at.said, new RegExp(`to case at line ${lineOf("calc_switch", "case 4:")}\\.`));
	}, { viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));

test("an earlier answer or step shown says so, and Back to the latest, or End, returns to where the program waits", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		await answered(tab, ["7", "2"]);
		const where = () => tab.evaluate(() => (document.getElementById("past").hidden ? null : document.getElementById("where").textContent));
		assert.equal(await where(), null);
		await tab.clickOn('#answers [data-answer="1"]');
		assert.equal(await where(), "Answer 1 of 2 is shown.");
		await tab.click("latest");
		assert.equal(await where(), null);
		assert.equal(await tab.evaluate(() => document.querySelector('#answers [data-answer="2"]').getAttribute("aria-selected")), "true");
		await tab.click("next");
		assert.equal(await where(), "A step of the latest answer is shown.");
		await tab.evaluate(() => document.getElementById("next").focus());
		await tab.press("End");
		assert.equal(await where(), null);
		assert.equal(await tab.evaluate(() => document.querySelectorAll("[data-now]").length), 0);
	}));

test("a link carries the answer and the step shown", async () => {
	let link, line;
	await visit(programPage("calc_ladder"), async (tab) => {
		await answered(tab, ["7", "2", "4"]);
		await tab.clickOn('#answers [data-answer="3"]');
		for (let k = 0; k < 5; k++) await tab.click("next");
		line = (await tab.evaluate(stepOf, "calc_ladder")).line;
		await tab.click("share");
		link = await tab.evaluate(() => document.getElementById("link").value);
		assert.ok(link.endsWith("?program=calc_ladder&input=7%0A2%0A4%0A&at=3.5"), link);
	});
	await visit(link.slice(link.indexOf("index.html")), async (tab) => {
		await tab.poll("the step shown", () => document.querySelector("[data-now]") !== null);
		assert.equal((await tab.evaluate(stepOf, "calc_ladder")).line, line);
		assert.match(await tab.evaluate(() => document.getElementById("step").textContent), /^step 5 of \d+$/);
	});
});

test("while the program loads, the page tells of no answer: none has been read", () =>
	visit(
		programPage("proverb_reply"),
		async (tab) => {
			const told = () =>
				["#said", "#step", "#where", ".program .trace"].map((s) => document.querySelector(s)?.textContent ?? "").join(" | ");
			await tab.poll("the source", () => document.querySelector(".program .trace")?.textContent);
			assert.doesNotMatch(await tab.evaluate(told), /Answer|-\d/);
			tab.release();
			await tab.waiting();
			assert.doesNotMatch(await tab.evaluate(told), /Answer|-\d/);
		},
		{ hold: "programs/proverb_reply.wasm" }));

test("the step of a declaration shows the value that the line set, changed, on screen and in speech", async () => {
	await visit(programPage("pay_advice"), async (tab) => {
		await tab.ended();
		await tab.poll("the source", () => document.querySelector(".program code") !== null);
		await tab.click("next");
		const step = await tab.evaluate(stepOf, "pay_advice");
		assert.equal(step.line, lineOf("pay_advice", 'const char *const name = "pay_advice";'));
		assert.deepEqual(step.changed, ["name"]);
		const values = await tab.evaluate(valuesOf, "pay_advice");
		assert.equal(values.name, '"pay_advice"');
		// Declared on the next line: not set yet.
		assert.equal(values.amount_a, "out of scope: not set yet");
		assert.match(await tab.evaluate(() => document.getElementById("said").textContent), /Changed: name "pay_advice"\.$/);
	});
	// Each pass declares its own: at the step of `ended`, and of the
	// quotient, each shows what its line set.
	await visit(programPage("calc_ladder"), async (tab) => {
		await answered(tab, ["7", "2", "4"]);
		const stepTo = async (text) => {
			await tab.clickOn(`#sources [data-line="${lineOf("calc_ladder", text)}"]`);
			return { step: await tab.evaluate(stepOf, "calc_ladder"), values: await tab.evaluate(valuesOf, "calc_ladder") };
		};
		// The answer's first step: the read of 4 goes on, and sets `ended`.
		const ended = await stepTo("const bool ended = (std::cin >> std::ws).eof();");
		assert.ok(ended.step.changed.includes("ended"), JSON.stringify(ended));
		assert.equal(ended.values.ended, "false");
		assert.doesNotMatch(await tab.evaluate(() => document.getElementById("said").textContent), /not in scope/);
		const quotient = await stepTo("const int quot = num2 == 0 ? 0 : num2 == -1 ? static_cast<int>(0u - a) : num1 / num2;");
		assert.deepEqual([quotient.step.changed, quotient.values.quot, quotient.values.rem], [["quot"], "3", "out of scope: not set yet"]);
	});
});

test("a program that reads nothing has one run, no answer: the page tells of the run, its lines and steps counted in number", () =>
	visit(programPage("pay_advice"), async (tab) => {
		await tab.ended();
		await tab.poll("the source", () => document.querySelector(".program .trace")?.textContent.startsWith("The run"));
		const told = () => tab.evaluate(() => ["#said", "#step", "#where", ".program .trace"].map((s) => document.querySelector(s).textContent));
		const [said, steps, , note] = await told();
		assert.match(note, /^The run: \d+ lines ran; the program ended\.$/);
		assert.match(said, /^The run: /);
		assert.match(steps, /^\d+ steps$/);
		await tab.click("next");
		const [, step, where, stepNote] = await told();
		assert.match(step, /^step 1 of \d+$/);
		assert.equal(where, "A step of the run is shown.");
		assert.match(stepNote, /^The run, step 1 of \d+: line \d+\.$/);
		assert.doesNotMatch((await told()).join(" "), /answer/i);
	}));
