// SPDX-License-Identifier: MIT
// Runs a program of the web page under node, with the page's own runtime,
// as a native program runs: on this process's standard streams, and with
// its status as this process's.
//
//   node run.mjs PAGE PROGRAM.wasm [--input=TEXT] [ARGUMENT...]
//
// PAGE is the page's folder, whose runtime.js runs the program; a
// package.json above it says that its scripts are modules. The
// program's standard input is this process's, read as the program asks
// for it, or TEXT.
import { readFileSync, readSync, writeSync } from "node:fs";
import { basename } from "node:path";
import { pathToFileURL } from "node:url";

const [page, program, ...rest] = process.argv.slice(2);
let text = null;
if (rest.length && rest[0].startsWith("--input=")) text = Buffer.from(rest.shift().slice("--input=".length));
const { run } = await import(pathToFileURL(`${page}/runtime.js`));

let taken = 0;
function read(size) {
	if (text) {
		const data = text.subarray(taken, taken + size);
		taken += data.length;
		return new Uint8Array(data);
	}
	const buffer = Buffer.alloc(size);
	for (;;) {
		try {
			return new Uint8Array(buffer.buffer, buffer.byteOffset, readSync(0, buffer, 0, size, null));
		} catch (e) {
			if (e.code === "EOF") return new Uint8Array();
			if (e.code !== "EAGAIN") throw e;
		}
	}
}
const writer = (fd) => (bytes) => {
	for (let at = 0; at < bytes.length; ) at += writeSync(fd, bytes, at);
};

const module = await WebAssembly.compile(readFileSync(program));
process.exitCode = await run(module, {
	args: [basename(program, ".wasm"), ...rest],
	read,
	out: writer(1),
	err: writer(2),
});
