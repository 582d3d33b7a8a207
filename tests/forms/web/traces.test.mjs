// SPDX-License-Identifier: MIT
// The page runs a program again from the start at each answer, and takes
// from each run the records of the answers that no run before took; for
// the answers before those, the program reads no values (runs.js,
// runtime.js, watch.hpp). What such runs give, an answer at a time, must
// be what one run gives that takes every record: each answer's steps,
// their changes, where it waits and its values.
//
//   node traces.test.mjs PAGE NAME=PROGRAM.wasm...
//
// PAGE is the page's folder, whose runtime.js and session.js run the
// programs; a package.json above it says that its scripts are modules.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { pathToFileURL } from "node:url";

const [page, ...built] = process.argv.slice(2);
const programs = new Map(built.map((pair) => pair.split("=")));
const runtime = await import(pathToFileURL(`${page}/runtime.js`));
const { Input, Run } = await import(pathToFileURL(`${page}/session.js`));

// Answers, a line each, as the page hands them over: a line longer than one
// read of the program's among them, and the end of the input.
const calc = ["7\n", "2\n", "4\n", "1 1 9\n", `${"x".repeat(5000)}\n`, "3\n", "0\n", "5\n", "-2147483648 -1 4\n", "1 1 6\n"];
const table = [
	{ name: "calc_ladder", answers: calc },
	{ name: "calc_switch", answers: calc },
	{ name: "grade_report", answers: ["Ann\n", "Lee\n", "S1\n", "85\n"] },
	{ name: "proverb_reply", answers: ["\n", "4\n"] },
	{ name: "pay_advice", answers: [] },
];

// The traces, what the program wrote, and how it ended, once `answers`
// are handed over: with a run after each (`each`), or one run at the end.
async function run(name, answers, each) {
	const module = await WebAssembly.compile(readFileSync(programs.get(name)));
	const input = new Input();
	const program = new Run(name, module, input);
	if (each) await program.rerun(runtime);
	for (const answer of answers) {
		input.add(answer);
		if (each && program.status === null) await program.rerun(runtime);
	}
	if (!each) await program.rerun(runtime);
	return { traces: program.traces, written: program.written(), status: program.status };
}

assert.deepEqual([...programs.keys()].sort(), table.map((p) => p.name).sort(), "the programs built are not those of the table");
for (const { name, answers } of table)
	test(`${name}: the runs of each answer give the records that one run gives`, async () => {
		const one = await run(name, answers, false);
		assert.ok(one.traces.length > 1 || name === "pay_advice", `${name} recorded ${one.traces.length} answers`);
		assert.deepEqual(await run(name, answers, true), one);
	});
