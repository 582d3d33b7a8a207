// SPDX-License-Identifier: MIT
// A program's source on its page: every line of it, highlighted, beside the
// terminal on a wide screen and below it on a narrow one; and for each of
// the calculator pair, the lines in which it differs from the other.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { facts, program, programPage, visit } from "./page.mjs";

// The source of `name` as the page shows it, once it shows it: its text,
// the numbers of its marked lines (from 1), whether its tokens are set
// apart, the link to its pair, and where it stands: beside the terminal, or
// below it.
async function shownSource(tab, name) {
	await tab.poll("the program's source", (name) => document.querySelector(`#sources [data-program="${name}"] code`) !== null, name);
	// The terminal takes its size once its code has loaded.
	await tab.settled();
	return tab.evaluate((name) => {
		const code = document.querySelector(`#sources [data-program="${name}"] code`);
		const box = code.parentElement.getBoundingClientRect();
		const run = document.getElementById("terminal").getBoundingClientRect();
		return {
			text: code.textContent,
			marked: [...code.children].flatMap((line, i) => (line.tagName === "MARK" ? [i + 1] : [])),
			highlighted: code.querySelectorAll("span[class]:not(.line)").length > 0,
			pair: document.querySelector(`#sources [data-program="${name}"] .pair a.other`)?.getAttribute("href") ?? "",
			place: box.left >= run.right ? "beside" : box.top >= run.bottom ? "below" : "over",
		};
	}, name);
}

test("each program's page shows its source, every line, highlighted: beside the terminal where the window is wide, below it where it is not", async () => {
	const windows = [
		{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, place: "beside" },
		{ viewport: { width: 390, height: 844, deviceScaleFactor: 3 }, place: "below" },
	];
	for (const p of facts.programs)
		for (const { viewport, place } of windows)
			await visit(
				programPage(p.name),
				async (tab) => {
					const what = `${p.name} at ${viewport.width}x${viewport.height}`;
					const source = await shownSource(tab, p.name);
					assert.equal(source.text, readFileSync(p.source, "utf8"), what);
					assert.ok(source.highlighted, what);
					assert.equal(source.place, place, what);
					if (!p.pair) {
						assert.deepEqual(source.marked, [], what);
						assert.equal(source.pair, "", what);
					}
				},
				{ viewport });
});

test("each of the calculator pair marks the lines in which it differs from the other, the dispatch among them, and links to the other", async () => {
	const dispatch = { calc_ladder: "\t\telse if (choice == 1)", calc_switch: "\t\t\tswitch (choice) {" };
	const unmarked = {};
	for (const name of Object.keys(dispatch)) {
		const p = program(name);
		assert.equal(p.pair, name === "calc_ladder" ? "calc_switch" : "calc_ladder");
		await visit(programPage(name), async (tab) => {
			const source = await shownSource(tab, name);
			assert.equal(source.pair, `?program=${p.pair}`);
			const lines = readFileSync(p.source, "utf8").split("\n").slice(0, -1);
			const marked = new Set(source.marked);
			assert.ok(marked.has(lines.indexOf(dispatch[name]) + 1), `${name}: the dispatch is not marked`);
			assert.ok(!marked.has(lines.indexOf("int main()") + 1), `${name}: a line that the two share is marked`);
			unmarked[name] = lines.filter((line, i) => !marked.has(i + 1));
		});
	}
	// What the two share is the same lines, in the same order.
	assert.deepEqual(unmarked.calc_ladder, unmarked.calc_switch);
});
