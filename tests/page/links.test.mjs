// SPDX-License-Identifier: MIT
// Links that carry a run: the page types a link's answers as they were
// typed, each once the program waits for it, and offers a link to the run
// that holds the answers typed.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { facts, linux, programPage, visit } from "./page.mjs";

// The keys that type `answers` at a terminal, a line each: each line, then
// Enter; a last line without its line end, without Enter.
const keysOf = (answers) => (answers.match(/[^\n]*\n|[^\n]+$/g) ?? []).map((line) => line.replace(/\n$/, "\r"));

// The answers that the answers list of the page holds.
const listed = (tab) =>
	tab.evaluate(() => [...document.querySelectorAll("#answers [data-answer]")].map((e) => e.dataset.answer));

test("a link carries a run: the page types each answer at its prompt, lists each, and offers a link to the run that holds them", () => {
	const answers = "-2147483648\n-1\n4\n1\n1\n6\n";
	const encoded = "-2147483648%0A-1%0A4%0A1%0A1%0A6%0A";
	return visit(`${programPage("calc_ladder")}&input=${encoded}`, async (tab) => {
		const shown = await tab.ended();
		const native = linux("calc_ladder", keysOf(answers));
		assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text);
		assert.equal(shown.status, `calc_ladder ended: exit status ${native.exit}.`);
		assert.deepEqual(await listed(tab), ["1", "2", "3", "4", "5", "6"]);
		await tab.click("share");
		const link = await tab.evaluate(() => document.getElementById("link").value);
		assert.ok(link.endsWith(`?program=calc_ladder&input=${encoded}`), link);
	});
});

test("a link's half-typed last line is typed, without Enter", () =>
	visit(`${programPage("grade_report")}&input=Ann%0ALe`, async (tab) => {
		await tab.waiting("Enter Lastname : Le");
		assert.deepEqual(await listed(tab), ["1"]);
		await tab.type("e\n");
		await tab.waiting();
		const native = linux("grade_report", ["Ann\r", "L", "e", "e", "\r"]);
		assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text);
	}));

test("README.md's links that carry a run show that run, typed at its prompts", async () => {
	const readme = readFileSync(join(facts.source_dir, "README.md"), "utf8");
	const links = [...readme.matchAll(/index\.html\?program=([a-z_]+)(?:&with=[a-z_]+)?&input=([^\s)`]*)/g)];
	assert.ok(links.length > 0, "README.md shows no link that carries a run");
	for (const [link, name, input] of links)
		await visit(link, async (tab) => {
			const shown = await tab.settled();
			if (shown.state === "waiting") await tab.press("Ctrl-D");
			const ended = await tab.ended();
			const keys = keysOf(decodeURIComponent(input));
			let native = linux(name, keys);
			if (native.exit === null && native.signal === null) native = linux(name, [...keys, "\x04"]);
			assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text, link);
			assert.equal(ended.status, `${name} ended: exit status ${native.exit}.`, link);
		});
});

test("a link that would be 64 KiB or more is refused, saying so", () => {
	const answers = `${"1234567890 ".repeat(6000)}\n`;
	return visit(`${programPage("calc_ladder")}`, async (tab) => {
		await tab.waiting();
		await tab.paste(answers);
		await tab.settled();
		await tab.click("share");
		const said = await tab.evaluate(() => document.getElementById("shared").textContent);
		assert.match(said, /too long for a link/);
		assert.equal(await tab.evaluate(() => document.getElementById("link").hidden), true);
	});
});

test("while a link's answers are typed, the status says how far it is, and keys typed meanwhile are refused, saying so", () => {
	const answers = "1\n".repeat(150);
	return visit(`${programPage("calc_ladder")}&input=${encodeURIComponent(answers)}`, async (tab) => {
		await tab.until("the link's answers to be typed", (s) => /^Typing the link's answers \(\d+ of 150\)\.\.\.$/.test(s.status));
		await tab.type("9\n");
		await tab.poll("the keys to be refused", () =>
			/^Wait: the link's answers are being typed \(\d+ of 150\)\.$/.test(document.getElementById("shared").textContent));
		const shown = await tab.until("the last of the link's answers", (s) => s.state === "waiting" && s.status === "");
		assert.equal(shown.text, "Enter num1 : ");
		assert.equal(await tab.evaluate(() => document.getElementById("shared").textContent), "");
		assert.deepEqual(await listed(tab), Array.from({ length: 150 }, (_, i) => String(i + 1)));
		const native = linux("calc_ladder", keysOf(answers));
		assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text);
	});
});

test("Restart while a link's answers are typed starts the program afresh, and the page goes on taking keys", () => {
	const answers = "1\n".repeat(150);
	return visit(`${programPage("calc_ladder")}&input=${encodeURIComponent(answers)}`, async (tab) => {
		await tab.until("the link's answers to be typed", (s) => /^Typing the link's answers \(\d+ of 150\)\.\.\.$/.test(s.status));
		// From the keyboard: the list of answers, which grows above the
		// button, moves it meanwhile.
		await tab.evaluate(() => document.getElementById("restart").focus());
		await tab.press("Enter");
		await tab.until("the first prompt, afresh", (s) => s.state === "waiting" && s.status === "" && s.text === "Enter num1 : ");
		assert.deepEqual(await listed(tab), []);
		await tab.type("7\n");
		await tab.waiting("Enter num2 : ");
		// The session replaced types no more, and writes nothing.
		assert.deepEqual(await listed(tab), ["1"]);
		const native = linux("calc_ladder", keysOf("7\n"));
		assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text);
	});
});

test("a reload keeps the run, as a link does: its answers, typed again, and the step shown; opened anew, the page starts afresh", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		for (const answer of ["7", "2", "4"]) {
			await tab.waiting();
			await tab.type(`${answer}\n`);
		}
		await tab.waiting();
		await tab.poll("the third answer's trace", () => document.querySelector('#answers [data-answer="3"]')?.textContent === "3. 4");
		await tab.click("next");
		await tab.click("next");
		const shown = () => tab.evaluate(() => ({ step: document.getElementById("step").textContent, now: document.querySelector("[data-now]")?.dataset.line ?? null }));
		const before = { screen: (await tab.screen()).text, ...(await shown()) };
		assert.match(before.step, /^step 2 of \d+$/);
		await tab.page.reload();
		await tab.poll("the step shown again", () => document.querySelector("[data-now]") !== null);
		await tab.waiting();
		assert.deepEqual(await listed(tab), ["1", "2", "3"]);
		assert.deepEqual({ screen: (await tab.screen()).text, ...(await shown()) }, before);
		// The address is as it was: the run is kept for a reload alone.
		assert.equal(await tab.evaluate(() => location.search), "?program=calc_ladder");
		await tab.page.goto(await tab.evaluate(() => location.href));
		await tab.waiting();
		assert.deepEqual(await listed(tab), []);
	}));
