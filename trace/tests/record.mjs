// SPDX-License-Identifier: MIT
// Runs a program of the web page under node with the page's own runtime
// and reader, a line of its input a read, as the page gives it, and prints
// the record of each answer as JSON, a line each: its steps, where the
// program waits, and the values of main's variables there. The first line
// gives the lines of each site; the last, the exit status.
//
//   node record.mjs PAGE PROGRAM.wasm INPUT
//
// PAGE is the page's folder, whose runtime.js runs the program; a
// package.json above it says that its scripts are modules. INPUT is a
// file of the answers.
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { pathToFileURL } from "node:url";

const [page, program, input] = process.argv.slice(2);
const { run } = await import(pathToFileURL(`${page}/runtime.js`));
const lines = readFileSync(input, "latin1").match(/[^\n]*\n|[^\n]+$/g) ?? [];
let next = 0;
const read = () => new Uint8Array(Buffer.from(next < lines.length ? lines[next++] : "", "latin1"));
const answers = [];
const status = await run(await WebAssembly.compile(readFileSync(program)), {
	args: [basename(program, ".wasm")],
	read,
	out: () => {},
	err: () => {},
	watch: (take) => answers.push(take()),
});
console.log(JSON.stringify({ sites: answers[0]?.sites.map((s) => s.lines) ?? [] }));
for (const [i, seen] of answers.entries())
	console.log(JSON.stringify({
		answer: i,
		steps: seen.steps.map((s) => ({ lines: s.lines, kind: s.kind, taken: s.taken, out: s.out, err: s.err, changes: s.changes.map((c) => ({ name: seen.variables[c.variable].name, state: c.state, text: c.text })) })),
		more: seen.more,
		ran: [...seen.ran].sort((a, b) => a - b),
		waits: i === answers.length - 1 ? null : seen.waits,
		waitsInMain: i === answers.length - 1 ? null : seen.waitsInMain,
		values: seen.values,
	}));
console.log(JSON.stringify({ status }));
