// SPDX-License-Identifier: MIT
// A session: a program run in the page's terminal, which works as a
// terminal's usual line mode does (linemode.js), the program run again on
// all that was typed each time a line is handed over (runs.js). Here its
// parts meet: what the terminal is given (drawing.js), the line typed on
// the screen (echo.js), what the program wrote there (output.js), its runs
// one after another (queue.js), its state (states.js), and a link's
// answers typed into it (replay.js).
import { Drawing } from "./drawing.js";
import { Echo } from "./echo.js";
import { take } from "./linemode.js";
import { Output } from "./output.js";
import { Queue } from "./queue.js";
import { replay } from "./replay.js";
import { over, State } from "./states.js";

// Those who start a session make its runs too.
export { Input, Run } from "./runs.js";
export { over } from "./states.js";

export class Session {
	// `runs`: the program's Run, or a pair's two, which take the same lines;
	// the first is shown in `term`. `page` takes what the page shows:
	// show(state, status), answered(session), traced(session),
	// refused(why).
	constructor(term, runs, runtime, page) {
		this.term = term;
		this.runs = runs;
		this.name = runs[0].name;
		this.runtime = runtime;
		this.page = page;
		this.line = ""; // the line being typed
		this.states = new State();
		this.drawing = new Drawing(term);
		this.echo = new Echo(term, this.drawing);
		this.output = new Output(term, this.drawing);
		this.queue = new Queue((e) => this.fail(e));
		// A link's answers being typed (replay.js): keys typed meanwhile are
		// refused.
		this.replaying = null;
	}

	get state() {
		return this.states.now;
	}

	// The lines handed over, as typed, and all of them in one, for a link to
	// the run.
	get answers() {
		return this.runs[0].input.answers;
	}
	get typed() {
		return this.answers.join("");
	}

	// The boxes in the terminal around what the step shown wrote.
	get boxes() {
		return this.output.boxes;
	}

	// Resolves once the terminal shows all that it was given.
	settled() {
		return this.drawing.settled();
	}

	// Boxes in the terminal what `step` of the first program's trace wrote;
	// null takes the boxes away.
	box(step) {
		this.output.box(step);
	}

	// The one place where the state changes. Once gone, it stays gone, and
	// the terminal is given nothing more.
	set(state, status = "") {
		if (!this.states.set(state)) return;
		if (state === "gone") {
			this.drawing.stop();
			this.output.box(null);
			return;
		}
		const typing = this.replaying && !over.has(state) && state !== "stopping";
		this.page.show(state, typing ? `Typing the link's answers (${this.replaying.at} of ${this.replaying.of})...` : status);
	}

	// Resolves once the program waits for a line, or is over. A session
	// that stops goes on to be over.
	waits() {
		return this.states.waits();
	}

	// Whether lines were handed over that no run has taken yet: a run is
	// to come for them.
	unread() {
		return this.runs[0].handed !== this.runs[0].input.reads.length;
	}

	// The runs wait for `ready` (the programs' loading): lines handed over
	// before then are the first run's.
	waitFor(ready) {
		this.queue.waitFor(ready);
	}

	fail(e) {
		if (!this.states.over) this.set("failed", `${this.name} failed: ${e.message}`);
	}

	// Runs the programs again on all that was handed over so far, and shows
	// what the first wrote beyond what is shown. Lines handed over while a
	// run waits to start (typed ahead, or pasted) join that run, and the
	// runs queued for them find nothing left to do.
	rerun() {
		return this.queue.add(async () => {
			if (this.states.over || !this.unread()) return;
			const runtime = await this.runtime;
			const known = this.runs[0].traces.length;
			const fresh = await this.runs[0].rerun(runtime);
			for (const run of this.runs.slice(1)) await run.rerun(runtime);
			// Where the new answers' steps begin and end writing, in each
			// stream: the terminal notes those places.
			const ends = [new Set(), new Set()];
			for (const trace of this.runs[0].traces.slice(known))
				for (const step of trace.steps) for (const [i, range] of [step.out, step.err].entries()) range.forEach((at) => ends[i].add(at));
			for (const [bytes, error, at] of fresh) this.output.write(bytes, error, at, ends[+error]);
			// The page says it waits, or has ended, once the terminal shows
			// what the run wrote.
			await this.drawing.settled();
			if (this.state === "gone") return;
			this.page.traced(this);
			const status = this.runs[0].status;
			const stop = this.runs[0].stop;
			const at = stop?.line ? `, at line ${stop.line}` : "";
			if (stop) this.end(`${this.name} stopped: ${stop.words}${at}; exit status ${status} (${stop.signal}).`, "ended");
			else if (status !== null) this.end(`${this.name} ended: exit status ${status}.`, "ended");
			else if (this.state !== "stopping" && !this.unread()) this.set("waiting");
		});
	}

	// The session is over: no cursor shows any more.
	end(status, state) {
		this.drawing.write("\x1b[?25l");
		this.set(state, status);
	}

	// Takes what the terminal sends for the keys typed, or, with `literal`,
	// a text to type as it stands (a link's answers), and does what the
	// line mode answers for it.
	type(data, literal = false) {
		if (this.states.over || this.state === "stopping") return;
		// While a link's answers are typed, the person's keys would join
		// them: refused, but for Ctrl-C, which stops the program.
		if (!literal && this.replaying) {
			if (data.includes("\x03")) this.interrupt();
			else this.page.refused(`Wait: the link's answers are being typed (${this.replaying.at} of ${this.replaying.of}).`);
			return;
		}
		const { line, deeds } = take(this.line, data, literal);
		this.line = line;
		for (const deed of deeds) {
			if (deed.kind === "echo") this.drawing.write(deed.text);
			else if (deed.kind === "start") this.echo.begin();
			else if (deed.kind === "erase") this.echo.redraw(deed.text, deed.joined);
			else if (deed.kind === "hand") this.hand(deed.text);
			else if (deed.kind === "interrupt") this.interrupt();
		}
	}

	// Ctrl-C: the lines handed over go to the program first; then it
	// stops, and nothing shows after the ^C.
	interrupt() {
		this.set("stopping", `Stopping ${this.name}...`);
		this.queue.after(async () => {
			if (this.states.over) return;
			this.drawing.write("^C\r\n");
			await this.drawing.settled();
			this.end(`${this.name} ended: stopped by Ctrl-C.`, "stopped");
		});
	}

	hand(text) {
		this.runs[0].input.add(text);
		if (this.state !== "starting") this.set("running");
		this.page.answered(this);
		this.rerun();
	}

	// Types `answers`, a link's, as a person would (replay.js).
	replay(answers) {
		return replay(this, answers);
	}
}
