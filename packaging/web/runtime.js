// SPDX-License-Identifier: MIT
// Runs a program, a WebAssembly module built for WASI, once and to its end,
// on the standard streams that the caller gives: the page's terminal, or
// node's own streams in the tests. The WASI system calls are the
// browser_wasi_shim library's; the streams are a terminal's, so the C
// library sees character devices.
//
// A program built from a watched copy of its source (watch.py) records in
// its memory the lines that ran and the values of main's variables
// (watch.hpp, whose layout this reads). At each read of standard input,
// and at the end, the runtime reads them, and clears the lines.
import WASI from "./vendor/wasi/wasi.js";
import { Fd } from "./vendor/wasi/fd.js";
import * as wasi from "./vendor/wasi/wasi_defs.js";

class Stream extends Fd {
	// `read(size)` gives at most `size` bytes of input, none at its end;
	// `write(bytes)` takes output: a view of the program's memory, which
	// holds those bytes until the call returns.
	constructor({ read, write }) {
		super();
		this.read = read;
		this.write = write;
		this.beforeRead = null;
	}
	fd_fdstat_get() {
		const fdstat = new wasi.Fdstat(wasi.FILETYPE_CHARACTER_DEVICE, 0);
		fdstat.fs_rights_base = BigInt(this.read ? wasi.RIGHTS_FD_READ : wasi.RIGHTS_FD_WRITE);
		return { ret: wasi.ERRNO_SUCCESS, fdstat };
	}
	fd_read(size) {
		if (!this.read) return super.fd_read(size);
		this.beforeRead?.();
		return { ret: wasi.ERRNO_SUCCESS, data: this.read(size) };
	}
	fd_write(data) {
		if (!this.write) return super.fd_write(data);
		this.write(data);
		return { ret: wasi.ERRNO_SUCCESS, nwritten: data.byteLength };
	}
}

// The kinds of watch.hpp's Kind, in its order.
const kinds = ["other", "signed", "unsigned", "boolean", "character", "text", "text pointer", "pointer"];
const variableSize = 68; // sizeof(watch::Variable) in wasm32

// What the watched program has recorded since the last look: the lines
// that ran, the line that ran last, and each variable: whether it is set,
// its address, its kind, and its value, an element for each of an array's
// (a number, a text, or an address). Clears the lines.
function look(memory, at) {
	const bytes = new Uint8Array(memory.buffer);
	const view = new DataView(memory.buffer);
	const word = (offset) => view.getUint32(offset, true);
	const lines = word(at + 4), count = word(at + 8);
	const ranAt = at + 12, ranSize = (lines + 7) >> 3;
	const ran = [];
	for (let n = 0; n < lines; n++) if (bytes[ranAt + (n >> 3)] & (1 << (n & 7))) ran.push(n);
	bytes.fill(0, ranAt, ranAt + ranSize);
	// A text that a pointer leads to, as far as its terminating zero.
	const string = (address) => {
		let end = address;
		while (end < bytes.length && end - address < 256 && bytes[end] !== 0) end++;
		return bytes.slice(address, end);
	};
	const variables = [];
	for (let i = 0, base = (ranAt + ranSize + 3) & ~3; i < count; i++, base += variableSize) {
		const kind = kinds[bytes[base + 9]] ?? "other";
		const size = bytes[base + 10], elements = bytes[base + 11], length = view.getUint16(base + 12, true);
		const value = bytes.slice(base + 20, base + 20 + length);
		const values = [];
		if (kind === "text") values.push(value);
		else
			for (let e = 0; e < elements; e++) {
				const v = new DataView(value.buffer, e * size, size);
				if (kind === "signed") values.push(size === 8 ? v.getBigInt64(0, true) : size === 4 ? v.getInt32(0, true) : size === 2 ? v.getInt16(0, true) : v.getInt8(0));
				else if (kind === "unsigned" || kind === "boolean" || kind === "character" || kind === "pointer")
					values.push(size === 8 ? v.getBigUint64(0, true) : size === 4 ? v.getUint32(0, true) : size === 2 ? v.getUint16(0, true) : v.getUint8(0));
				else if (kind === "text pointer") values.push(v.getUint32(0, true) ? string(v.getUint32(0, true)) : null);
				else values.push(null);
			}
		variables.push({
			set: bytes[base + 8] === 1,
			address: word(base),
			size: word(base + 4),
			kind,
			array: bytes[base + 14] === 1 && kind !== "text",
			values,
		});
	}
	return { ran, last: word(at), variables };
}

// Runs `module` (a WebAssembly.Module) with `args`, the program's name and
// its arguments, and returns its exit status. `read(size)` may throw, which
// stops the run and reaches the caller; `out` and `err` take standard
// output and error. `watch(seen)`, if given, takes what a watched program
// recorded (look()), before each read of standard input and at the end.
export async function run(module, { args, read, out, err, watch = null }) {
	const input = new Stream({ read });
	const fds = [input, new Stream({ write: out }), new Stream({ write: err })];
	const system = new WASI(args, [], fds);
	const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system.wasiImport });
	// A global that holds the address of what the markers record.
	const state = watch && instance.exports.watch_state ? instance.exports.watch_state.value : null;
	const seen = () => watch(look(instance.exports.memory, state));
	if (state !== null) input.beforeRead = seen;
	const status = system.start(instance);
	if (state !== null) seen();
	return status;
}
