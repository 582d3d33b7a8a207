// SPDX-License-Identifier: MIT
// The calculator pair steps together: through one answer, the two programs
// rest on a shared line at the same joint step, and where they part, the
// one with more steps there moves while the other holds, marked so; each
// says what it wrote itself.
import assert from "node:assert/strict";
import { test } from "node:test";
import { programPage, visit } from "./page.mjs";

// Each program's line at each joint step, and whether it holds there.
function jointStep() {
	const parts = [...document.querySelectorAll("#sources [data-program]")];
	return {
		step: document.getElementById("step").textContent,
		at: parts.map((part) => {
			const line = part.querySelector("[data-now], [data-holds]");
			return line ? `${line.hasAttribute("data-holds") ? "holds " : ""}${line.dataset.line}` : "none";
		}),
		notes: parts.map((part) => part.querySelector(".trace").textContent),
		wrote: parts.map((part) => part.querySelector("[data-wrote]").textContent),
	};
}

test("after 7, 2, 4, the pair's joint steps: both read and test together, part at the dispatch, where the ladder tests on while the switch holds at its case, and meet to write the quotient", () =>
	visit(
		`${programPage("calc_ladder")}&with=calc_switch&input=7%0A2%0A4%0A`,
		async (tab) => {
			await tab.poll("the third answer's trace in both", () =>
				document.querySelectorAll('#answers [data-answer="3"]').length === 1 && document.querySelectorAll("[data-waits]").length === 2);
			const seen = [];
			for (let k = 1; ; k++) {
				await tab.click("next");
				const shown = await tab.poll(`joint step ${k}`, (k) => {
					const text = document.getElementById("step").textContent;
					return (text.startsWith(`step ${k} `) || text.endsWith(" steps")) && text;
				}, k);
				if (shown.endsWith(" steps")) break;
				seen.push(await tab.evaluate(jointStep));
			}
			// The ladder's line and the switch's, joint step by joint step:
			// the record's steps of the third answer, as a diff aligns them.
			assert.deepEqual(seen.map((s) => s.at.join(" / ")), [
				"32 / 32", "33 / 33", "34 / 34", "42 / 42", "46 / 46", "50 / 50", "24 / 24",
				"58 / 58", "59 / 59", "60 / 60", "62 / 62", "64 / 64",
				// The ladder's tests beside the switch's jump to case 4.
				"66 / 67", "68 / 77", "70 / holds 77", "72 / holds 77",
				// Both write the quotient; the switch breaks out alone.
				"73 / 78", "holds 73 / 79",
				"22 / 22", "23 / 23", "24 / 24", "28 / 28", "32 / 32",
			]);
			assert.ok(seen.every((s) => s.step.endsWith(` of ${seen.length}`)), seen[0].step);
			// The one that holds says so in its note.
			const held = seen.find((s) => s.at[1].startsWith("holds"));
			assert.match(held.notes[1], /it holds here while the other program steps/);
			assert.doesNotMatch(held.notes[0], /holds/);
			// Each says what it wrote: the ladder's is boxed in the terminal.
			const quotient = seen.find((s) => s.at.join() === "73,78");
			assert.deepEqual(quotient.wrote, ['It wrote "Ans Num1 / Num2 = 3", boxed in the terminal.', 'It wrote "Ans Num1 / Num2 = 3".']);
			assert.deepEqual(seen.find((s) => s.at.join() === "28,28").wrote, [
				'It wrote "\\nEnter num1 : ", boxed in the terminal.', 'It wrote "\\nEnter num1 : ".']);
		},
		{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));

test("a click on a line of the second source shows the joint step at which it takes that line", () =>
	visit(
		`${programPage("calc_ladder")}&with=calc_switch&input=7%0A2%0A4%0A`,
		async (tab) => {
			await tab.poll("the third answer's trace in both", () =>
				document.querySelectorAll('#answers [data-answer="3"]').length === 1 && document.querySelectorAll("[data-waits]").length === 2);
			await tab.evaluate(() => document.querySelector('[data-program="calc_switch"] [data-fold]')?.click());
			await tab.clickOn('[data-program="calc_switch"] [data-line="78"]');
			await tab.poll("the step", () => document.querySelector("[data-now]") !== null);
			assert.deepEqual((await tab.evaluate(jointStep)).at, ["73", "78"]);
		},
		{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } }));
