// SPDX-License-Identifier: MIT
// A session: a program run in the page's terminal, which works as a
// terminal's usual line mode does. What is typed is echoed, Backspace edits
// the line, Enter hands the line to the program, Ctrl-D ends the input (or
// hands over a line without its line end), Ctrl-C stops the program.
//
// A program reads its standard input as it goes, and a page must not wait.
// So a program runs again from the start, on all that was typed so far,
// each time a line is handed over: the programs do the same for the same
// input, a run takes a moment, and a run that reads past what was typed
// stops there. All that a run writes up to that read has been written by
// the runs before it but for the end, which the terminal then shows: the
// program's prompt, before it waits for the next line.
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

	// Runs the program on all that was handed over, with `runtime`, and
	// answers what it wrote that no run before had: [bytes, error, at]
	// pieces, `at` the offset of the piece in its stream.
	async step(runtime) {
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

	// What `step` (record.js's look()) wrote, standard error after
	// standard output, as text.
	wrote(step) {
		const slice = (chunks, [begin, end]) => {
			const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
			chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
			return new TextDecoder().decode(bytes.subarray(begin, end));
		};
		return slice(this.output.out, step.out) + slice(this.output.err, step.err);
	}

	// What the program wrote to standard output and to standard error, as
	// text.
	written() {
		const text = (chunks) => {
			const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
			chunks.reduce((at, chunk) => (bytes.set(chunk, at), at + chunk.length), 0);
			return new TextDecoder().decode(bytes);
		};
		return { out: text(this.output.out), err: text(this.output.err) };
	}
}

// What a session does, which the page shows (`show(state, status)`):
//   starting: the program is being fetched and compiled;
//   running: a run of it is under way;
//   waiting: it waits for a line;
//   stopping: Ctrl-C was pressed, and the lines handed over before it go
//     to the program first;
//   ended, stopped (by Ctrl-C), failed: it is over;
//   gone: another session has taken the page's place. It changes nothing
//     on the page any more, and no state comes after it.
export const over = new Set(["ended", "stopped", "failed", "gone"]);

// A key that the line mode shows as ^ and a letter: a control character
// that has no work of its own (ESC, NUL and their kin), in a text given to
// be typed as it stands.
const caret = (key) => `^${String.fromCharCode(key.charCodeAt(0) ^ 0x40)}`;

export class Session {
	// `runs`: the program's Run, or a pair's two, which take the same lines;
	// the first is shown in `term`. `page` takes what the page shows:
	// show(state, status), answered(session), traced(session).
	constructor(term, runs, runtime, page) {
		this.term = term;
		this.runs = runs;
		this.name = runs[0].name;
		this.runtime = runtime;
		this.page = page;
		this.line = ""; // the line being typed
		this.start = null; // where the line begins on the screen: {row, column}
		this.state = "starting";
		this.queue = Promise.resolve(); // the runs, one after another
		this.drawing = Promise.resolve(); // what the terminal is given, in order
		this.idle = []; // called once the program waits, or is over
		// Where in the terminal the first program's steps began and ended
		// writing: "out:N" or "err:N", an offset in that stream, to
		// {start, end}, each a terminal's line (a marker) and column: where
		// the text from that offset begins, and where the text up to it
		// ends. The echo of an answer may stand between the two. And the
		// boxes drawn around what a step wrote.
		this.places = new Map();
		this.boxes = [];
		// A link's answers being typed: {at, of}, the line being typed and
		// how many there are. Keys typed meanwhile are refused.
		this.replaying = null;
	}

	// The lines handed over, as typed, and all of them in one, for a link to
	// the run.
	get answers() {
		return this.runs[0].input.answers;
	}
	get typed() {
		return this.answers.join("");
	}

	// Gives the terminal `text`, after all it was given before.
	write(text) {
		this.drawing = this.drawing.then(() => {
			if (this.state !== "gone") this.term.write(text);
		});
	}

	// Gives the terminal `bytes`, the piece of `stream` ("out" or "err")
	// from its offset `at`, and notes where in the terminal each offset of
	// `ends` within it falls. The pieces go in at once, each note after its
	// piece: the terminal calls back in order, as it takes each in.
	writeNoting(bytes, stream, at, ends) {
		const cuts = [...ends].filter((end) => end >= at && end <= at + bytes.length).sort((a, b) => a - b);
		this.drawing = this.drawing.then(() => {
			if (this.state === "gone") return;
			let done = 0;
			for (const cut of cuts) {
				if (cut - at > done) this.term.write(bytes.subarray(done, cut - at));
				done = cut - at;
				this.term.write("", () => {
					const place = { marker: this.term.registerMarker(0), x: this.term.buffer.active.cursorX };
					const key = `${stream}:${cut}`;
					const known = this.places.get(key);
					if (known && known.start !== known.end) known.start.marker.dispose();
					this.places.set(key, { start: place, end: known?.end ?? place });
				});
			}
			if (done < bytes.length) this.term.write(bytes.subarray(done));
		});
	}

	// Boxes in the terminal what `step` of the first program wrote
	// (record.js's look()), where the terminal still holds it, a box for
	// each row; null takes the boxes away.
	box(step) {
		for (const { decoration, marker } of this.boxes.splice(0)) {
			decoration?.dispose();
			marker.dispose();
		}
		if (!step) return;
		const buffer = this.term.buffer.active;
		const cols = this.term.cols;
		for (const [stream, [begin, end]] of [["out", step.out], ["err", step.err]]) {
			const from = this.places.get(`${stream}:${begin}`)?.start, to = this.places.get(`${stream}:${end}`)?.end;
			if (begin === end || !from || !to || from.marker.line < 0 || to.marker.line < 0) continue;
			for (let line = from.marker.line; line <= to.marker.line; line++) {
				const x = line === from.marker.line ? from.x : 0;
				const width = (line === to.marker.line ? Math.min(to.x, cols) : cols) - x;
				if (x >= cols || width <= 0) continue;
				const marker = this.term.registerMarker(line - buffer.baseY - buffer.cursorY);
				const decoration = this.term.registerDecoration({ marker, x, width });
				decoration?.onRender((element) => element.classList.add("wrote"));
				this.boxes.push({ decoration, marker, x, width });
			}
		}
	}

	// Resolves once the terminal shows all that it was given.
	settled() {
		this.drawing = this.drawing.then(() => new Promise((resolve) => this.term.write("", resolve)));
		return this.drawing;
	}

	// Does `work` with the terminal once it has taken in all it was given
	// before, and before what it is given after: `work` may read the
	// cursor's place. Only Backspace and the line's start wait for that.
	draw(work) {
		this.drawing = this.drawing.then(
			() =>
				new Promise((resolve) =>
					this.term.write("", () => {
						if (this.state !== "gone") work();
						resolve();
					})));
	}

	// The one place where the state changes. Once gone, it stays gone.
	set(state, status = "") {
		if (this.state === "gone") return;
		this.state = state;
		if (state === "gone") this.box(null);
		else {
			const typing = this.replaying && !over.has(state) && state !== "stopping";
			this.page.show(state, typing ? `Typing the link's answers (${this.replaying.at} of ${this.replaying.of})...` : status);
		}
		if (state === "waiting" || over.has(state)) for (const resolve of this.idle.splice(0)) resolve();
	}

	// Resolves once the program waits for a line, or is over. A session
	// that stops goes on to be over.
	waits() {
		if (this.state === "waiting" || over.has(this.state)) return Promise.resolve();
		return new Promise((resolve) => this.idle.push(resolve));
	}

	// Whether lines were handed over that no run has taken yet: a run is
	// to come for them.
	unread() {
		return this.runs[0].handed !== this.runs[0].input.reads.length;
	}

	// The runs wait for `ready` (the programs' loading): lines handed over
	// before then are the first run's.
	waitFor(ready) {
		this.queue = this.queue.then(() => ready).catch(() => {});
	}

	fail(e) {
		if (!over.has(this.state)) this.set("failed", `${this.name} failed: ${e.message}`);
	}

	// Runs the programs on all that was handed over so far, and shows what
	// the first wrote beyond what is shown: standard error in red. Lines
	// handed over while a run waits to start (typed ahead, or pasted) join
	// that run, and the runs queued for them find nothing left to do.
	step() {
		this.queue = this.queue
			.then(async () => {
				if (over.has(this.state) || !this.unread()) return;
				const runtime = await this.runtime;
				const known = this.runs[0].traces.length;
				const fresh = await this.runs[0].step(runtime);
				for (const run of this.runs.slice(1)) await run.step(runtime);
				// Where the new answers' steps begin and end writing, in
				// each stream: the terminal notes those places.
				const ends = [new Set(), new Set()];
				for (const trace of this.runs[0].traces.slice(known))
					for (const step of trace.steps) for (const [i, range] of [step.out, step.err].entries()) range.forEach((at) => ends[i].add(at));
				for (const [bytes, error, at] of fresh) {
					if (error) this.write("\x1b[31m");
					this.writeNoting(bytes, error ? "err" : "out", at, ends[+error]);
					if (error) this.write("\x1b[39m");
				}
				// The page says it waits, or has ended, once the terminal
				// shows what the run wrote.
				await this.settled();
				if (this.state === "gone") return;
				this.page.traced(this);
				const status = this.runs[0].status;
				const stop = this.runs[0].stop;
				const at = stop?.line ? `, at line ${stop.line}` : "";
				if (stop) this.end(`${this.name} stopped: ${stop.words}${at}; exit status ${status} (${stop.signal}).`, "ended");
				else if (status !== null) this.end(`${this.name} ended: exit status ${status}.`, "ended");
				else if (this.state !== "stopping" && !this.unread()) this.set("waiting");
			})
			.catch((e) => this.fail(e));
		return this.queue;
	}

	// The session is over: no cursor shows any more.
	end(status, state) {
		this.write("\x1b[?25l");
		this.set(state, status);
	}

	// Takes what the terminal sends for the keys typed, or, with `literal`,
	// a text to type as it stands (a link's answers). The keys that send
	// escape sequences (arrows, function keys) have no use in line mode.
	type(data, literal = false) {
		if (over.has(this.state) || this.state === "stopping") return;
		if (!literal && data.startsWith("\x1b")) return;
		// While a link's answers are typed, the person's keys would join
		// them: refused, but for Ctrl-C, which stops the program.
		if (!literal && this.replaying) {
			if (data.includes("\x03")) this.interrupt();
			else this.page.refused(`Wait: the link's answers are being typed (${this.replaying.at} of ${this.replaying.of}).`);
			return;
		}
		// The echo goes to the terminal in one piece, up to each key that
		// does more: a paste may be long.
		let echo = "";
		const flush = () => {
			if (echo) this.write(echo);
			echo = "";
		};
		const add = (key, shown) => {
			if (!this.line) {
				flush();
				this.mark();
			}
			this.line += key;
			echo += shown;
		};
		for (const key of data) {
			if (key === "\r" || key === "\n") {
				echo += "\r\n";
				flush();
				this.hand(this.line + "\n");
			} else if (key === "\x7f" || key === "\b") {
				flush();
				this.erase();
			} else if (key === "\x04") {
				// Ctrl-D hands over the line as it stands; on an empty
				// line, that is the end of the input.
				flush();
				this.hand(this.line);
			} else if (key === "\x03") {
				flush();
				this.interrupt();
				return;
			} else if (key >= " " || key === "\t") {
				add(key, key);
			} else if (literal) {
				add(key, caret(key));
			}
		}
		flush();
	}

	// Ctrl-C: the lines handed over go to the program first; then it
	// stops, and nothing shows after the ^C.
	interrupt() {
		this.set("stopping", `Stopping ${this.name}...`);
		this.queue.then(async () => {
			if (over.has(this.state)) return;
			this.write("^C\r\n");
			await this.settled();
			this.end(`${this.name} ended: stopped by Ctrl-C.`, "stopped");
		});
	}

	// Notes where the line begins, once the terminal has taken in all that
	// comes before it. Nothing waits for that: the terminal calls back in
	// order.
	mark() {
		this.drawing = this.drawing.then(() => {
			this.term.write("", () => {
				const buffer = this.term.buffer.active;
				this.start = { row: buffer.baseY + buffer.cursorY, column: buffer.cursorX };
			});
		});
	}

	// Backspace: the line loses its last character, and the terminal shows
	// the line anew from where it begins. So the screen shows the line that
	// the program will get, whatever the terminal wrapped, and whatever
	// width the character took (a tab, a wide character, a combining mark).
	erase() {
		if (!this.line) return;
		const drawn = this.line;
		const line = Array.from(drawn).slice(0, -1).join("");
		this.line = line;
		this.draw(() => {
			const buffer = this.term.buffer.active;
			const up = buffer.baseY + buffer.cursorY - this.start.row;
			// A combining mark that begins the line went onto the character
			// before it, the prompt's; the terminal joins a mark to a character
			// only right after printing it, so that character is printed again.
			let column = this.start.column, before = "";
			if (/^\p{M}/u.test(drawn) && column > 0) {
				const row = buffer.getLine(this.start.row);
				column--;
				if (row.getCell(column).getWidth() === 0 && column > 0) column--; // a wide character's right half
				before = Array.from(row.getCell(column).getChars())[0] ?? " ";
			}
			const shown = line.replace(/[\0-\x08\x0a-\x1f]/g, caret);
			this.term.write(
				(up > 0 ? `\x1b[${up}A` : "") + "\r" + (column ? `\x1b[${column}C` : "") + "\x1b[J" + before + shown);
		});
	}

	hand(text) {
		this.line = "";
		this.runs[0].input.add(text);
		if (this.state !== "starting") this.set("running");
		this.page.answered(this);
		this.step();
	}

	// Types `answers` as a person would, each line once the program waits
	// for it, and a last line without its line end, but without Enter.
	// It stops where the program ends, is stopped, or is replaced.
	async replay(answers) {
		const lines = answers.match(/[^\n]*\n|[^\n]+$/g) ?? [];
		for (const [i, line] of lines.entries()) {
			await this.waits();
			if (this.state !== "waiting") break;
			this.replaying = { at: i + 1, of: lines.length };
			this.type(line.endsWith("\n") ? `${line.slice(0, -1)}\r` : line, true);
		}
		await this.waits();
		this.replaying = null;
		if (this.state === "waiting") this.set("waiting");
	}
}
