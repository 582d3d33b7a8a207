// SPDX-License-Identifier: MIT
// What the page weighs, compressed as a server sends it: a visit to the
// list, a visit to each program with its source, and the folder that a
// server serves, each within its budget. The benchmark measures the times.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { gzipSync } from "node:zlib";
import { facts, folder, programPage, visit } from "./page.mjs";

const KiB = 1024;
const budgets = { list: 20 * KiB, program: 160 * KiB, pair: 230 * KiB, folder: 450 * KiB };

// A file of the folder as a server sends it: gzip at its best.
const sent = (path) => gzipSync(readFileSync(join(folder, path)), { level: 9 }).length;

// What a visit to `query` asks for of the folder once all of it has come,
// each file once, and what that weighs.
function weighed(query, ready) {
	return visit(query, async (tab) => {
		await ready(tab);
		await tab.page.waitForNetworkIdle({ idleTime: 300 });
		const files = [...new Set(tab.requested)].sort();
		return { files, bytes: files.reduce((sum, file) => sum + sent(file), 0) };
	});
}

const within = (what, { files, bytes }, budget) =>
	assert.ok(bytes <= budget, `${what} weighs ${(bytes / KiB).toFixed(1)} KiB, over its ${budget / KiB} KiB: ${files.join(", ")}`);

test("a visit to the list weighs at most 20 KiB", async () => {
	within("the list", await weighed("index.html", async () => {}), budgets.list);
});

// Once the program waits, or has ended, and its source shows.
const started = (tab) =>
	tab.poll("the source and the program's start", () =>
		document.querySelector(".program code") !== null &&
		["waiting", "ended"].includes(document.getElementById("session").dataset.state));

test("a visit to each program, its source and what ran included, weighs at most 160 KiB", async () => {
	for (const p of facts.programs) {
		const visited = await weighed(programPage(p.name), started);
		assert.ok(visited.files.includes(`programs/${p.name}.html`), `${p.name}: no source in ${visited.files}`);
		within(p.name, visited, budgets.program);
	}
});

test("a visit to the calculator pair side by side weighs at most 230 KiB", async () => {
	const [one, other] = facts.programs.filter((p) => p.pair).map((p) => p.name);
	const visited = await weighed(`${programPage(one)}&with=${other}`, started);
	assert.ok(visited.files.includes(`programs/${other}.wasm`), `no ${other} in ${visited.files}`);
	within("the pair", visited, budgets.pair);
});

// disk/ holds the page for the disk, which the page, served, never asks
// for.
test("the page's folder, less disk/, weighs at most 450 KiB", () => {
	const files = [];
	const walk = (dir) =>
		readdirSync(join(folder, dir), { withFileTypes: true }).forEach((e) =>
			e.isDirectory() ? e.name !== "disk" && walk(join(dir, e.name)) : files.push(join(dir, e.name)));
	walk("");
	within("the folder", { files, bytes: files.reduce((sum, file) => sum + sent(file), 0) }, budgets.folder);
});
