// SPDX-License-Identifier: MIT
// A program's page on paper: printed to PDF by the browser, it gives the
// transcript in the terminal's place, then each source whole, with the
// lines that ran for the answer shown, where the program waits, the step
// shown, and the values; no buttons. pdftotext reads the PDF's text.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import { facts, needing, program, programPage, visit } from "./page.mjs";

// The text of the page printed to PDF, as pdftotext reads it: each
// ligature of a font as its letters, and each run of blanks as one.
async function printed(tab) {
	const folder = mkdtempSync(join(tmpdir(), "printed-"));
	try {
		const pdf = join(folder, "page.pdf");
		writeFileSync(pdf, await tab.page.pdf({ format: "A4" }));
		const text = execFileSync(facts.tools.pdftotext.path, ["-layout", pdf, "-"], { encoding: "utf8", timeout: 60000 });
		return text.normalize("NFKC").replace(/[ \t]+/g, " ");
	} finally {
		rmSync(folder, { recursive: true, force: true });
	}
}

// Each line of `name`'s source, by its number and its text, less the ends
// of long lines, which wrap on paper.
const linesOf = (name) =>
	readFileSync(program(name).source, "utf8").split("\n").slice(0, -1).map((line, i) => `${i + 1} ${line.trim().replace(/ +/g, " ").slice(0, 40)}`.trim());

test("printed, a program's page gives the transcript, every line of its source, what ran, where it waits, and its values; no buttons", needing("pdftotext"), () =>
	visit(`${programPage("calc_ladder")}&input=7%0A2%0A4%0A`, async (tab) => {
		await tab.poll("the last answer's trace", () => document.querySelector('#answers [data-answer="3"]')?.textContent === "3. 4" && document.querySelector("[data-waits]") !== null);
		const text = await printed(tab);
		for (const line of ["Enter num1 : 7", "Enter num2 : 2", "Choose menu : 4", "Ans Num1 / Num2 = 3", "[calc_ladder waits for an answer.]"])
			assert.ok(text.includes(line), `no "${line}" in the transcript:\n${text}`);
		const missing = linesOf("calc_ladder").filter((line) => !text.includes(line.replace(/^(\d+) /, (_, n) => (text.includes(`▸${n} `) ? `▸${n} ` : `${n} `))));
		assert.deepEqual(missing, [], text);
		// What ran, where it waits, and the values there.
		for (const line of ['▸73 std::cout << "Ans Num1 / Num2 = " << quot;', "▸32 const bool ended", "◀waits here", "num1 line 14 7", "choice line 14 4"])
			assert.ok(text.includes(line), `no "${line}":\n${text}`);
		for (const button of ["Next step", "Copy output", "Restart", "End input"]) assert.ok(!text.includes(button), `"${button}" is printed`);
	}));

test("printed, the pair gives each source whole, with the step shown in each", needing("pdftotext"), () =>
	visit(`${programPage("calc_ladder")}&with=calc_switch&input=7%0A2%0A4%0A&at=3.17`, async (tab) => {
		await tab.poll("the step shown", () => document.querySelectorAll("[data-now]").length > 0);
		const text = await printed(tab);
		assert.equal(text.match(/◀this step/g)?.length, 2, text);
		for (const name of ["calc_ladder", "calc_switch"]) {
			assert.ok(text.includes(`${name}.cpp`), name);
			const last = linesOf(name).at(-1);
			assert.ok(text.includes(last), `no "${last}" of ${name}`);
		}
	}));

test("printed, no line of a source runs past its box's border, and the values stand on one sheet", needing("pdftotext"), () =>
	visit(`${programPage("calc_ladder")}&input=7%0A2%0A4%0A`, async (tab) => {
		await tab.poll("the last answer's trace", () => document.querySelector('#answers [data-answer="3"]')?.textContent === "3. 4" && document.querySelector("[data-waits]") !== null);
		const text = await printed(tab);
		// Each variable's name and line, as the values print them.
		const names = [...readFileSync(program("calc_ladder").source, "utf8").matchAll(/^\t\tconst (?:unsigned|int|bool) (\w+) =/gm)].map((m) => m[1]);
		const sheets = ["name", "num1", "prompt", ...names].map((name) => text.split("\f").findIndex((sheet) => new RegExp(`\\b${name} line \\d+`).test(sheet)));
		assert.ok(sheets.every((sheet) => sheet >= 0 && sheet === sheets[0]), `the values' sheets: ${sheets}\n${text}`);
		// The style sheet's rules for paper, on the screen: not every
		// browser that the tests drive lets them ask for the print media.
		const past = await tab.evaluate(() => {
			const printRules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules]).filter((rule) => rule.media?.mediaText === "print");
			const paper = document.createElement("style");
			paper.textContent = printRules.flatMap((rule) => [...rule.cssRules].map((inner) => inner.cssText)).join("\n");
			document.head.append(paper);
			return [...document.querySelectorAll(".program .line")].flatMap((line) => {
				const box = line.closest("pre");
				const right = box.getBoundingClientRect().right - parseFloat(getComputedStyle(box).borderRightWidth);
				return [...line.getClientRects()].some((rect) => rect.right > right + 0.5) ? [line.dataset.line] : [];
			});
		});
		assert.deepEqual(past, []);
	}));
