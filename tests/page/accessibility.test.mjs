// SPDX-License-Identifier: MIT
// axe-core finds nothing wrong with the list, nor with a program's page,
// waiting, stepping through an earlier answer, or ended, in the light
// theme or the dark one, in each window that a class meets it in.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { modules, programPage, visit, windows } from "./page.mjs";

const axe = readFileSync(join(modules, "axe-core", "axe.min.js"), "utf8");

// What axe-core finds wrong with the page: each violation of WCAG 2.2's A
// and AA rules, of the best practices and of AAA's contrast of 7:1, and
// each serious or critical finding that it cannot decide; each with the
// elements that it concerns.
//
// The contrast of the terminal is left out: the terminal lays its text for
// screen readers, drawn in the background's colour on purpose, over the
// text that it shows, whose colours axe then cannot tell. Without
// `colours`, the contrast is left out too: the way its check shows every
// line of the sources holds in the default window alone.
async function findings(tab, colours = true) {
	await tab.evaluate(axe);
	return tab.evaluate(async (colours) => {
		const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"];
		const contrast = ["color-contrast", "color-contrast-enhanced"];
		const all = await window.axe.run(document, {
			runOnly: { type: "tag", values: tags },
			rules: Object.fromEntries(contrast.map((rule) => [rule, { enabled: false }])),
		});
		const serious = (finding) => ["serious", "critical"].includes(finding.impact);
		if (!colours) return [...all.violations, ...all.incomplete.filter(serious)].map((f) => `${f.id}: ${f.help}: ${f.nodes.map((node) => node.target.join(" ")).join(", ")}`);
		// A source's box scrolls, and axe cannot tell the colours of the
		// lines that it hides: while the colours are checked, it shows
		// them all, each line whole, one source above the other.
		const boxes = [...document.querySelectorAll("#sources, .program pre, .program .values, .program .values dl")];
		const styles = boxes.map((box) => box.style.cssText);
		boxes.forEach((box) => (box.style.cssText += "; height: auto; max-height: none; flex: none; white-space: pre-wrap; flex-wrap: wrap"));
		document.getElementById("sources").style.display = "block";
		const shades = await window.axe.run({ exclude: [["#terminal"]] }, { runOnly: { type: "rule", values: contrast } });
		boxes.forEach((box, i) => (box.style.cssText = styles[i]));
		return [all, shades]
			.flatMap((results) => [...results.violations, ...results.incomplete.filter(serious)])
			.map((f) => `${f.id}: ${f.help}: ${f.nodes.map((node) => node.target.join(" ")).join(", ")}`);
	}, colours);
}

const source = (tab) => tab.poll("the program's source", () => document.querySelector(".program code") !== null);

test("the list passes axe-core's check", () =>
	visit("index.html", async (tab) => assert.deepEqual(await findings(tab), [])));

test("a program's page passes axe-core's check while the program waits", () =>
	visit(programPage("calc_switch"), async (tab) => {
		await source(tab);
		await tab.waiting();
		assert.deepEqual(await findings(tab), []);
	}));

test("a program's page passes axe-core's check with answers to choose from and values shown, and with an earlier answer's step shown", () =>
	visit(programPage("grade_report"), async (tab) => {
		await source(tab);
		for (const answer of ["Ann", "Lee"]) {
			await tab.waiting();
			await tab.type(`${answer}\n`);
		}
		await tab.waiting();
		assert.deepEqual(await findings(tab), []);
		// The past, said so, and a step of it, with what it wrote.
		await tab.clickOn('#answers [data-answer="1"]');
		await tab.click("next");
		await tab.poll("the step shown", () => document.querySelector("[data-now]") !== null && !document.getElementById("past").hidden);
		assert.deepEqual(await findings(tab), []);
	}));

test("the calculator pair side by side passes axe-core's check", () =>
	visit(`${programPage("calc_ladder")}&with=calc_switch`, async (tab) => {
		await tab.poll("both sources", () => document.querySelectorAll(".program code").length === 2);
		await tab.waiting();
		await tab.type("7\n");
		await tab.waiting();
		assert.deepEqual(await findings(tab), []);
	}));

test("the calculator pair passes axe-core's check in the dark theme, which follows the system's preference", () =>
	visit(
		`${programPage("calc_ladder")}&with=calc_switch`,
		async (tab) => {
			await tab.poll("both sources", () => document.querySelectorAll(".program code").length === 2);
			await tab.waiting();
			await tab.type("7\n");
			await tab.waiting();
			await tab.click("next");
			assert.equal(await tab.evaluate(() => matchMedia("(prefers-color-scheme: dark)").matches), true);
			assert.deepEqual(await findings(tab), []);
		},
		{ scheme: "dark" }));

test("a program's page passes axe-core's check once the program has ended", () =>
	visit(programPage("pay_advice"), async (tab) => {
		await source(tab);
		await tab.ended();
		assert.deepEqual(await findings(tab), []);
	}));

for (const scheme of ["light", "dark"])
	test(`in the ${scheme} theme, a program's page stepping through an answer passes axe-core's checks but for contrast in each window: ${windows.map((w) => w.name).join(", ")}`, async () => {
		for (const { name, ...viewport } of windows)
			await visit(
				programPage("calc_ladder"),
				async (tab) => {
					await source(tab);
					await tab.waiting();
					await tab.type("7\n");
					await tab.waiting();
					await tab.poll("the answer's trace", () => document.querySelector('#answers [data-answer="1"]')?.textContent === "1. 7");
					await tab.click("next");
					await tab.poll("the step shown", () => document.querySelector("[data-now]") !== null);
					const found = await findings(tab, false);
					assert.deepEqual(found.map((f) => `${name}: ${f}`), []);
				},
				{ viewport, scheme });
	});
