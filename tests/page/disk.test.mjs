// SPDX-License-Identifier: MIT
// The page opened from the disk, as a double click on index.html opens the
// unpacked zip: browsers run no module there and fetch no file, so the page
// runs as a bundle of classic scripts. Each program runs as it does from a
// server, with its source and what ran; a link carries a run after its
// "#", the pair and a step among it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, linux, visit } from "./page.mjs";

test("opened from the disk, the list opens each program, which runs with its source and what ran, as it runs from a server", async () => {
	for (const p of facts.programs)
		await visit("disk:index.html", async (tab) => {
			await Promise.all([tab.page.waitForNavigation(), tab.clickOn(`a[data-program="${p.name}"]`)]);
			await tab.poll("the program's source", () => document.querySelector(".program code") !== null);
			const keys = p.input.match(/[^\n]*\n|[^\n]+$/g)?.map((line) => line.replace(/\n$/, "\r")) ?? [];
			for (const key of keys) {
				await tab.settled();
				await tab.input(key);
			}
			const shown = await tab.settled();
			const native = linux(p.name, keys);
			assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text, p.name);
			if (shown.state !== "waiting") assert.equal(shown.status, `${p.name} ended: exit status ${native.exit}.`);
			await tab.poll(`what ran in ${p.name}`, () => document.querySelector(".program [data-ran]") !== null);
			assert.match(await tab.evaluate(() => location.href), /^file:/);
		});
});

test("from the disk, a link carries a run after its #: the pair, the answers typed, the step shown; Link to this run makes such a link", async () => {
	const run = "program=calc_ladder&with=calc_switch&input=7%0A2%0A4%0A&at=3.5";
	let link;
	await visit(`disk:index.html#${run}`, async (tab) => {
		await tab.poll("the step shown", () => document.querySelectorAll("[data-now]").length > 0);
		assert.equal(await tab.evaluate(() => document.querySelectorAll(".program code").length), 2);
		assert.match(await tab.evaluate(() => document.getElementById("step").textContent), /^step 5 of \d+$/);
		await tab.click("share");
		link = await tab.poll("the link", () => document.getElementById("link").value);
		assert.match(link, new RegExp(`^file:///.*/index\\.html#${run.replace(/\./g, "\\.")}$`));
	});
	await visit(`disk:${link.slice(link.lastIndexOf("/") + 1)}`, async (tab) => {
		await tab.poll("the step shown", () => document.querySelectorAll("[data-now]").length > 0);
		assert.match(await tab.evaluate(() => document.getElementById("step").textContent), /^step 5 of \d+$/);
		assert.deepEqual(
			await tab.evaluate(() => [...document.querySelectorAll("#answers [data-answer]")].map((e) => e.textContent)),
			["1. 7", "2. 2", "3. 4"]);
	});
});
