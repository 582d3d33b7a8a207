// SPDX-License-Identifier: MIT
// What the page shows of the session that `current()` answers, in each
// program's source (`views`, watching.js's SourceViews): for the answer
// shown (the latest, unless one is chosen), where the program waits, or
// one of its steps, each program's own. That is one value (shown.js): each
// change to it goes through dispatch(), and render() shows it.
import { keepInView } from "./fitting.js";
import { answerOf, atOf, initial, update } from "./shown.js";

const $ = (id) => document.getElementById(id);

// What an answer wrote, from its first step to where it waits or ends, as
// a step gives it (record.js's look()).
function spanOf(trace) {
	const [first, last] = [trace.steps[0], trace.steps.at(-1)];
	return first ? { out: [first.out[0], last.out[1]], err: [first.err[0], last.err[1]] } : { out: [0, 0], err: [0, 0] };
}

// The lines that decided an answer, of its `steps` (watching.js's
// stepsOf()): the first step that wrote, which wrote the reply (or, before
// the first answer, the first prompt), and the last test before it. As
// {line, why}, in the order they ran.
function decidedBy(steps) {
	const writes = (step) => step.out[1] > step.out[0] || step.err[1] > step.err[0];
	const w = steps.findIndex(writes);
	if (w < 0) return [];
	const tested = steps.slice(0, w).findLast((step) => !["reached", "resumed"].includes(step.kind));
	return [...(tested ? [{ line: tested.lines[0], why: "decided" }] : []), { line: steps[w].lines[0], why: "wrote" }];
}

export class View {
	constructor(watching, current) {
		this.watching = watching;
		this.current = current;
		this.views = [];
		this.state = initial;
		// An answer chosen in the list takes the focus there.
		this.answers = new watching.Answers($("answers"), (answer) => this.pick(answer, null, true));
		$("previous").addEventListener("click", () => this.stepBy(-1));
		$("next").addEventListener("click", () => this.stepBy(1));
		$("latest").addEventListener("click", () => this.latest());
		// The keys of stepping, wherever the focus is but in the terminal,
		// which takes them as typed, in the list of answers, which has its
		// own, and in the link's box.
		$("session").addEventListener("keydown", (e) => {
			if (e.ctrlKey || e.altKey || e.metaKey || e.target.closest("#terminal, #answers, input")) return;
			const by = { "[": -1, "]": 1, End: 0 }[e.key];
			if (by === undefined) return;
			e.preventDefault();
			if (by) this.stepBy(by);
			else this.latest();
		});
		// A click on a line of a source: the next step at that line.
		$("sources").addEventListener("click", (e) => {
			const line = e.target.closest("[data-line]");
			const part = e.target.closest("[data-program]");
			if (!line || !part || !this.current()) return;
			const all = this.steps();
			const i = this.views.findIndex((view) => view.element === part);
			const steps = all[i] ?? [];
			const joint = this.joint(all);
			const n = Number(line.dataset.line);
			// The joint steps at which this program takes a step at the line.
			const at = (k) => {
				const own = joint[k][i === 0 ? "a" : "b"];
				return own.moves && steps[own.index].lines[0] <= n && n <= steps[own.index].lines[1];
			};
			const from = this.state.step === null ? 0 : this.state.step + 1;
			const found = [...joint.keys()].find((k) => k >= from && at(k)) ?? [...joint.keys()].find(at);
			if (found !== undefined) this.pick(this.shown(), found);
		});
	}

	// The one place where what is shown changes: `message` (shown.js's
	// update()); with `focus`, the focus goes to the answer shown in the
	// list.
	dispatch(message, focus = false) {
		this.state = update(this.state, message);
		if (focus) this.answers.focus(this.shown());
		this.render();
	}

	// The number of answers handed over.
	latestAnswer() {
		return this.current()?.answers.length ?? 0;
	}

	// The answer shown.
	shown() {
		return answerOf(this.state, this.latestAnswer());
	}

	// Shows `answer` (from 1), and its step `step`, or where it waits.
	pick(answer, step, focus = false) {
		this.dispatch({ kind: "pick", answer, step, latest: this.latestAnswer() }, focus);
	}

	// Back to the present: the latest answer, where the program waits.
	latest() {
		this.dispatch({ kind: "latest" });
	}

	// The next step, or the one before; past the last, where it waits.
	// With two programs, a step is one of their joint steps (align.js).
	stepBy(by) {
		if (!this.current()) return;
		const count = this.joint(this.steps()).length;
		if (count) this.dispatch({ kind: "step", by, count });
	}

	// The joint steps of each program's `steps` (align.js's align()): for
	// one program, each of its steps; for two, their alignment, where both
	// rest on a shared line together and, where they part, one holds.
	joint(all) {
		// Until both sources are in the page, the first program's steps.
		if (all.length < 2 || this.views.length < 2) return all[0].map((_, index) => ({ a: { index, moves: true } }));
		if (this.aligned?.steps !== all[0] || this.aligned.other !== all[1]) {
			this.same ??= this.watching.sameLines(...this.views.map((view) => view.text()));
			this.aligned = { steps: all[0], other: all[1], joint: this.watching.align(all[0], all[1], this.same) };
		}
		return this.aligned.joint;
	}

	// What a link says is shown (shown.js's atOf()).
	at() {
		return atOf(this.state, this.latestAnswer());
	}

	// Each program's steps for the answer shown.
	steps() {
		const runs = this.current().runs;
		const k = Math.min(this.shown(), runs[0].traces.length - 1);
		return runs.map((run) => (run.traces[k] ? this.watching.stepsOf(run.traces[k], run.traces[k - 1]?.values) : []));
	}

	// Shows the answer and the step: in each source, the list of answers,
	// the stepping and the line that says the past is shown; and says it
	// in one sentence for a screen reader.
	render() {
		const session = this.current();
		if (!session) return;
		const { runs } = session;
		const { step } = this.state;
		// Before the first run has read anything, there is nothing to show.
		const read = Math.max(0, runs[0].traces.length - 1);
		this.answers.update(session.answers, read, this.shown());
		const k = Math.min(this.shown(), read);
		// A program that ended before it read anything had one run, and no
		// answer.
		const whole = read === 0 && runs[0].status !== null;
		const about = k > 0 ? `Answer ${k}` : whole ? "The run" : "Before the first answer";
		// The past is said so, with the way back to the present.
		const picked = this.state.answer !== null && this.state.answer <= session.answers.length;
		const past = picked || step !== null;
		// The line that says so takes room below the terminal, which keeps
		// its size, as the sources do: a step changes no size.
		$("past").hidden = !past;
		// While the past is shown, the help on typing gives it its room.
		$("session").toggleAttribute("data-past", past);
		// Hidden, the sentence keeps its room side by side (style.css): the
		// room of the one that a step of the latest answer shows.
		$("where").textContent = !past
			? "A step of the latest answer is shown."
			: `${step === null ? "" : "A step of "}${picked ? `${step === null ? "Answer" : "answer"} ${k} of ${session.answers.length}` : whole ? "the run" : "the latest answer"} is shown.`;
		const all = this.steps();
		const joint = this.joint(all);
		const at = step === null || !joint.length ? null : joint[Math.min(step, joint.length - 1)];
		// Each program's step at the joint step, and whether it holds there
		// while the other moves; before its first step, it holds at none.
		const own = (i) => at?.[i === 0 ? "a" : "b"] ?? null;
		const stepOf = (i) => (own(i) === null ? null : all[i][own(i).index] ?? null);
		// The terminal shows the first program's output: what its step
		// wrote is boxed there. Where the program waits, the lines that
		// decided the answer show with the line where it waits.
		this.views.forEach((view, i) => {
			const mine = stepOf(i);
			const trace = runs[i].traces[k] ?? null;
			view.show(trace, about, mine, mine ? runs[i].wrote(mine) : "", i === 0, {
				holds: own(i) !== null && !own(i).moves,
				decided: step === null && trace ? decidedBy(all[i]) : [],
			});
		});
		session.box(stepOf(0));
		// One sentence for a screen reader, of the first program, once:
		// what it wrote too, which the terminal leaves it to say.
		const trace = runs[0].traces[k], shownStep = stepOf(0);
		const sentence = this.views[0]
			? this.watching.said(this.views[0], trace, about, shownStep, runs[0].traces[k - 1]?.values, trace ? runs[0].wrote(shownStep ?? spanOf(trace)) : "")
			: "";
		if (sentence !== $("said").textContent) $("said").textContent = sentence;
		const count = joint.length;
		const which = picked ? `answer ${k} of ${session.answers.length}, ` : "";
		$("step").textContent = !count ? "" : which + (step === null ? this.watching.counted(count, "step") : `step ${Math.min(step, count - 1) + 1} of ${count}`);
		// The step's outcome beside its number, which every window shows:
		// each program's line, and what its test came out as, or that it
		// holds.
		const outcomes = this.views.map((_, i) => {
			const mine = stepOf(i);
			if (!mine) return own(i) ? "holds" : "";
			const outcome = this.watching.outcomeOf(mine);
			return `line ${mine.lines[0]}${own(i).moves ? (outcome && `: ${outcome}`) : " holds"}`;
		});
		// Both programs at one line, with one outcome: said once. A comma
		// parts it from the count, on screen and when read out.
		const outcome = at === null ? "" : [...new Set(outcomes.filter(Boolean))].join("; ");
		$("outcome").textContent = outcome && `, ${outcome}`;
		$("previous").disabled = !count || step === 0;
		$("next").disabled = !count;
		// The glance comes back into view, unless the focus is in the list
		// of answers, which would leave the view: after an answer too,
		// whose note and values may have moved it since the keys did, and
		// at a step, whose words may take another row.
		if (!document.activeElement?.closest("#answers")) keepInView();
		for (const view of this.views) view.follow();
	}
}
