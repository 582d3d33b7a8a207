// SPDX-License-Identifier: MIT
// Runs a program, a WebAssembly module built for WASI, once and to its end,
// on the standard streams that the caller gives: the page's terminal, or
// node's own streams in the tests. The WASI system calls are the
// browser_wasi_shim library's; the streams are a terminal's, so the C
// library sees character devices.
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
	}
	fd_fdstat_get() {
		const fdstat = new wasi.Fdstat(wasi.FILETYPE_CHARACTER_DEVICE, 0);
		fdstat.fs_rights_base = BigInt(this.read ? wasi.RIGHTS_FD_READ : wasi.RIGHTS_FD_WRITE);
		return { ret: wasi.ERRNO_SUCCESS, fdstat };
	}
	fd_read(size) {
		if (!this.read) return super.fd_read(size);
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
// output and error.
export async function run(module, { args, read, out, err }) {
	const fds = [new Stream({ read }), new Stream({ write: out }), new Stream({ write: err })];
	const system = new WASI(args, [], fds);
	const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system.wasiImport });
	return system.start(instance);
}
