// SPDX-License-Identifier: MIT
// Runs a program, a WebAssembly module built for WASI, once and to its end,
// on the standard streams that the caller gives: the page's terminal, or
// node's own streams in the tests. The WASI system calls are the
// browser_wasi_shim library's; the streams are a terminal's, so the C
// library sees character devices.
//
// A program built from a watched copy of its source (watch.py) records in
// its memory the steps of each answer and the values of main's variables.
// At each read of standard input, and at the end, the caller may take the
// record, which the reader (record.js, from trace/reader/) reads; the
// program then begins the next answer's.
//
// A program that stops abnormally, on a trap, ends as its native build
// would with a signal (stops.js): with the status that a shell reports,
// and the record taken as at its end, where it stopped.
import { recordOf, stopCause } from "../trace/reader/record.js";
import { stopOf } from "./stops.js";
// The library's modules, which the bundle holds (CMakeLists.txt maps
// the name to npm's files), of them only what the page uses.
import WASI from "browser_wasi_shim/wasi.js";
import { Fd } from "browser_wasi_shim/fd.js";
import * as wasi from "browser_wasi_shim/wasi_defs.js";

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

// Runs `module` (a WebAssembly.Module) with `args`, the program's name and
// its arguments, and returns its exit status. `read(size)` may throw, which
// stops the run and reaches the caller; `out` and `err` take standard
// output and error. `watch(take)`, if given, is called before each read of
// standard input and at the end; take() answers what a watched program
// recorded since the call before (record.js's take()). A record not taken is
// dropped: reading it costs, and a caller that has it from an earlier run
// need not. A watch() that answers false will take no record until it
// answers otherwise: the program then reads no values, which is most of a
// run's cost. So it answers false only where it will take neither the
// next record nor the one after, whose changes count from the values that
// the next one reads.
//
// A program that stops abnormally ends too: `stopped(stop)`, if given, is
// called with what stopped it (stops.js's stopOf()), after watch() for the
// end, and the status is the stop's.
export async function run(module, { args, read, out, err, watch = null, stopped = null }) {
	const input = new Stream({ read });
	const fds = [input, new Stream({ write: out }), new Stream({ write: err })];
	// The library logs each call to the console unless told not to.
	const system = new WASI(args, [], fds, { debug: false });
	const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system.wasiImport });
	const record = watch && recordOf(instance.exports);
	const seen = () => {
		if (!record) return;
		let taken = false;
		const wanted = watch(() => ((taken = true), record.take()));
		if (!taken) record.drop();
		record.skipValues(wanted === false);
	};
	input.beforeRead = seen;
	let status;
	try {
		status = system.start(instance);
	} catch (e) {
		const stop = stopOf(e, stopCause(instance.exports));
		if (!stop) throw e;
		seen();
		stopped?.(stop);
		return stop.status;
	}
	seen();
	// The status that the shell would report: main's value cut to 8 bits.
	return status & 0xff;
}
