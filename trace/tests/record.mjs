// SPDX-License-Identifier: MIT
// Runs a program of the web page under node with the page's own runtime
// and reader, a line of its input a read, as the page gives it, and prints
// the record of each answer as JSON, a line each: its steps, each with its
// site, kind, the line of the case it took, the bytes it wrote to standard
// output and error (as Latin-1 text) and what it changed; where the program
// waits, and the values of main's variables there. The first line gives
// the sites, each with its lines and whether it is in main, and main's
// variables, each with its name and the sites where it is in scope; the
// last, the exit status, or why the run failed (a trap, say). A run each
// INPUT, in turn.
//
//   node --expose-gc record.mjs PAGE PROGRAM.wasm INPUT...
//
// PAGE is the page's folder, whose runtime.js runs the program; a
// package.json above it says that its scripts are modules. Each INPUT is
// a file of the answers of a run.
import { readFileSync } from "node:fs";
import { basename } from "node:path";
import { pathToFileURL } from "node:url";

const [page, program, ...inputs] = process.argv.slice(2);
const { run } = await import(pathToFileURL(`${page}/runtime.js`));
const module = await WebAssembly.compile(readFileSync(program));
for (const input of inputs) {
	await record(input);
	// The run's memory goes before the next run's is made: left to the
	// collector, the memories of many runs at times hang node 20 between
	// two runs, for good. oracle.py runs node with --expose-gc.
	globalThis.gc?.();
}

async function record(input) {
	const lines = readFileSync(input, "latin1").match(/[^\n]*\n|[^\n]+$/g) ?? [];
	let next = 0;
	const read = () => new Uint8Array(Buffer.from(next < lines.length ? lines[next++] : "", "latin1"));
	const written = { out: [], err: [] };
	const answers = [];
	let status;
	try {
		status = await run(module, {
			args: [basename(program, ".wasm")],
			read,
			// The bytes are the program's memory, theirs only during the call.
			out: (bytes) => written.out.push(Buffer.from(bytes)),
			err: (bytes) => written.err.push(Buffer.from(bytes)),
			watch: (take) => answers.push(take()),
		});
	} catch (error) {
		console.log(JSON.stringify({ failed: String(error.message ?? error) }));
		return;
	}
	const all = { out: Buffer.concat(written.out), err: Buffer.concat(written.err) };
	const text = (stream, [begin, end]) => all[stream].subarray(begin, end).toString("latin1");
	console.log(JSON.stringify({ sites: answers[0]?.sites ?? [], variables: answers[0]?.variables ?? [] }));
	for (const [i, seen] of answers.entries())
		console.log(JSON.stringify({
			answer: i,
			steps: seen.steps.map((s) => ({
				site: s.site,
				lines: s.lines,
				kind: s.kind,
				taken: s.taken,
				out: text("out", s.out),
				err: text("err", s.err),
				changes: s.changes,
			})),
			waits: i === answers.length - 1 ? null : seen.waits,
			waitsInMain: i === answers.length - 1 ? null : seen.waitsInMain,
			values: seen.values,
		}));
	console.log(JSON.stringify({ status }));
}
