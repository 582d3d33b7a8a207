// SPDX-License-Identifier: MIT
// What it means when a program stops abnormally on the page: the words
// that the page says, and the signal that would have stopped its native
// build, whose exit status a Linux shell reports, 128 + the signal's
// number. WebAssembly has no signals: the program traps, and the browser
// throws an error with the trap's message, which each engine words its own
// way (V8's, of Chromium and node, and SpiderMonkey's, of Firefox). A deep
// recursion may first fill the engine's own stack, which it says as an
// error of its own. And before the program traps, its runtime notes why it
// stops, where it knows (trace/runtime/stops.cpp): abort(), a failed assert
// or an exception, each of which stops a native build with SIGABRT.

const numbers = { SIGILL: 4, SIGABRT: 6, SIGFPE: 8, SIGSEGV: 11 };

// Each stop that the browser throws: the error's name, its messages, the
// words and the signal.
const thrown = [
	["RuntimeError", ["divide by zero", "remainder by zero", "integer divide by zero"], "integer division by zero", "SIGFPE"],
	["RuntimeError", ["divide result unrepresentable", "integer overflow"], "integer overflow in a division", "SIGFPE"],
	[
		"RuntimeError",
		["float unrepresentable in integer range", "invalid conversion to integer"],
		"integer overflow in a conversion from floating point",
		"SIGFPE",
	],
	[
		"RuntimeError",
		["memory access out of bounds", "index out of bounds"],
		"a memory access out of bounds (a bad pointer or index, or a recursion too deep)",
		"SIGSEGV",
	],
	[
		"RuntimeError",
		[
			"null function",
			"null function or function signature mismatch",
			"function signature mismatch",
			"table index is out of bounds",
			"indirect call to null",
			"indirect call signature mismatch",
		],
		"a call through a bad function pointer",
		"SIGSEGV",
	],
	["RuntimeError", ["unreachable", "unreachable executed"], "unreachable code was reached", "SIGILL"],
	["RangeError", ["Maximum call stack size exceeded"], "the call stack overflowed (a recursion too deep)", "SIGSEGV"],
	["InternalError", ["too much recursion"], "the call stack overflowed (a recursion too deep)", "SIGSEGV"],
];

// Each cause that the program's runtime notes: the words and the signal.
const noted = {
	abort: ["abort() was called", "SIGABRT"],
	assertion: ["an assertion failed", "SIGABRT"],
	exception: ["an exception was thrown and not caught", "SIGABRT"],
};

// The stop that `error`, which a run of a program threw, means, given
// `cause`, what the program's runtime noted (record.js's stopCause()), if
// anything: {words, signal, status}; or null, for an error that is no stop
// of the program (the page's own, or a read that waits for a line).
export function stopOf(error, cause) {
	const trap = error instanceof WebAssembly.RuntimeError;
	const found =
		trap && noted[cause]
			? noted[cause]
			: thrown.find(([name, messages]) => error?.name === name && messages.includes(error.message))?.slice(2);
	if (!found) return null;
	const [words, signal] = found;
	return { words, signal, status: 128 + numbers[signal] };
}
