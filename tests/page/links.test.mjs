// SPDX-License-Identifier: MIT
// Links that carry a run: the page types a link's answers, and offers a
// link to the run that holds the answers typed.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { facts, linux, programPage, visit } from "./page.mjs";

// What a Linux terminal shows of `answers` pasted at `name`'s first prompt,
// and then of Ctrl-D if the program waits for more, as the tab shows it;
// and how the program ended.
async function pasted(tab, name, answers) {
	const keys = [answers.replace(/\n/g, "\r")];
	let native = linux(name, keys);
	if (native.exit === null && native.signal === null) native = linux(name, [...keys, "\x04"]);
	return { text: (await tab.render(native.screen)).text, exit: native.exit };
}

test("a link carries a run: the page types its answers, and offers a link to the run that holds them", () => {
	const answers = "-2147483648\n-1\n4\n1\n1\n6\n";
	const encoded = "-2147483648%0A-1%0A4%0A1%0A1%0A6%0A";
	return visit(`${programPage("calc_ladder")}&input=${encoded}`, async (tab) => {
		const shown = await tab.ended();
		const native = await pasted(tab, "calc_ladder", answers);
		assert.equal((await tab.screen()).text, native.text);
		assert.equal(shown.status, `calc_ladder ended: exit status ${native.exit}.`);
		await tab.click("share");
		const link = await tab.evaluate(() => document.getElementById("link").value);
		assert.ok(link.endsWith(`?program=calc_ladder&input=${encoded}`), link);
	});
});

test("README.md's links that carry a run show that run", async () => {
	const readme = readFileSync(join(facts.source_dir, "README.md"), "utf8");
	const links = [...readme.matchAll(/index\.html\?program=([a-z_]+)&input=([^\s)`]*)/g)];
	assert.ok(links.length > 0, "README.md shows no link that carries a run");
	for (const [link, name, input] of links)
		await visit(link, async (tab) => {
			const shown = await tab.settled();
			if (shown.state === "waiting") await tab.press("Ctrl-D");
			const ended = await tab.ended();
			const answers = decodeURIComponent(input);
			const native = await pasted(tab, name, answers);
			assert.equal((await tab.screen()).text, native.text, link);
			assert.equal(ended.status, `${name} ended: exit status ${native.exit}.`, link);
		});
});
