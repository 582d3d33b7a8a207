// SPDX-License-Identifier: MIT
// A program's runs: each from the start, on all that was handed over so
// far. A program reads its standard input as it goes, and a page must not
// wait. So a program runs again from the start each time a line is handed
// over: the programs do the same for the same input, a run takes a moment,
// and a run that reads past what was handed over stops there. All that a
// run writes up to that read has been written by the runs before it but
// for the end, which the terminal then shows: the program's prompt, before
// it waits for the next line.
//
// Three other ways were set aside: Asyncify makes every program larger and
// slower, and changes the binary that is tested; a worker that blocks on
// Atomics.wait needs cross-origin isolation, which a plain static host
// does not give; JavaScript Promise Integration is not in every browser.
//
// The programs are watched copies of their sources (watch.py): each run
// also tells, for each answer, which lines ran for it, where the program
// then waits, and the values of its variables there.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Byte arrays, one after the other in one.
function joined(chunks) {
	const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
	chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
	return bytes;
}

// A read past what was typed: the run stops, and waits for the next line.
class Waiting extends Error {}

// What was handed to the program: lines, each as a terminal hands it over
// in one read, and the end of input, an empty read. The answers, as typed
// and as the program reads them, are held here alone; a pair's two runs
// read the same.
export class Input {
	constructor() {
		this.answers = [];
		this.reads = [];
	}
	add(text) {
		this.answers.push(text);
		this.reads.push(encoder.encode(text));
	}
	// A reader for one run: each read() gives what one read of a terminal
	// gives, at most `size` bytes, and past the end throws Waiting;
	// `answer` is then the number of the line (from 1) that gave the bytes.
	reader() {
		const reads = this.reads;
		let index = 0, offset = 0;
		return {
			answer: 0,
			// The line that the next read gives bytes of, from 1.
			get next() {
				return index + 1;
			},
			read(size) {
				if (index >= reads.length) throw new Waiting();
				const read = reads[index];
				const data = read.subarray(offset, offset + size);
				this.answer = index + 1;
				offset += data.length;
				if (offset >= read.length) {
					index++;
					offset = 0;
				}
				return data;
			},
		};
	}
}

// One program's runs, each on all that was handed over so far.
export class Run {
	// `input`: what the program is handed, which a pair's runs share.
	constructor(name, module, input) {
		this.name = name;
		this.module = module;
		this.input = input;
		this.shown = 0; // how much of what the program writes has been taken
		this.output = { out: [], err: [] }; // what the program wrote: byte arrays
		// What ran for each answer: [0] before the first, [K] for answer
		// K, once the program has read it and waits again or ends.
		this.traces = [];
		this.status = null; // the exit status, once the program has ended
		this.stop = null; // what stopped it abnormally, if it did (runtime.js's run())
		this.handed = null; // how many lines had been handed over at its last run
	}

	// Runs the program again from the start, on all that was handed over,
	// with `runtime`, and answers what it wrote that no run before had:
	// [bytes, error, at] pieces, `at` the offset of the piece in its stream.
	async rerun(runtime) {
		const fresh = [];
		let written = 0;
		const sizes = [0, 0];
		const take = (error) => (bytes) => {
			const skip = Math.max(0, this.shown - written);
			written += bytes.length;
			sizes[+error] += bytes.length;
			if (skip < bytes.length) fresh.push([bytes.slice(skip), error, sizes[+error] - bytes.length + skip]);
		};
		// What ran, for each answer: the steps after the program read it,
		// up to the read that waits for the next (record.js's look()). A
		// line longer than one read takes several. The run before this one
		// read the same answers up to its last, and ran the same for each:
		// their traces are taken from it, and not read again.
		const reader = this.input.reader();
		const traces = [];
		const known = this.traces;
		let answer = 0;
		// The program reads no values for an answer whose trace, and the
		// next answer's, the run before has (runtime.js's run()).
		const watch = (take) => {
			const wanted = reader.next + 1 >= known.length;
			if (answer < known.length) {
				traces[answer] = known[answer];
				return wanted;
			}
			const seen = take();
			const before = traces[answer];
			traces[answer] = before
				? {
						...seen,
						steps: before.steps.concat(seen.steps),
						ran: new Set([...before.ran, ...seen.ran]),
						more: before.more + seen.more,
						changesLost: before.changesLost + seen.changesLost,
					}
				: seen;
			return wanted;
		};
		const read = (size) => {
			const data = reader.read(size);
			answer = reader.answer;
			return data;
		};
		let status = null, stop = null;
		const stopped = (what) => (stop = what);
		try {
			status = await runtime.run(this.module, { args: [this.name], read, out: take(false), err: take(true), watch, stopped });
		} catch (e) {
			if (!(e instanceof Waiting)) throw e;
		}
		// The run took its input as it went, so lines handed over while it
		// was starting joined it.
		this.handed = this.input.reads.length;
		// A program that stopped abnormally stopped at the line that ran
		// last: its record's last step, which the record says as where the
		// program waits.
		if (stop) stop.line = traces[answer]?.waits ?? null;
		if (status !== null && traces[answer]) {
			traces[answer].waits = traces[answer].waitsInMain = null;
			traces[answer].stop = stop;
		}
		this.stop = stop;
		for (const [bytes, error] of fresh) this.output[error ? "err" : "out"].push(bytes);
		this.shown = Math.max(this.shown, written);
		this.traces = traces;
		this.status = status;
		return fresh;
	}

	// What `step`, a step of a trace (record.js's look()), wrote: standard
	// error after standard output, as text.
	wrote(step) {
		const [out, err] = [this.output.out, this.output.err].map(joined);
		return decoder.decode(out.subarray(...step.out)) + decoder.decode(err.subarray(...step.err));
	}

	// What the program wrote to standard output and to standard error, as
	// text.
	written() {
		return { out: decoder.decode(joined(this.output.out)), err: decoder.decode(joined(this.output.err)) };
	}
}
