// SPDX-License-Identifier: MIT
// What the page shows of a program as it runs, beside its source: for the
// answer chosen, the lines that ran for it, the line where the program then
// waits, and the values of main's variables there, each line marked as
// marks.js names its marks; and the list of the answers typed, to choose
// one from (answers.js), which comes with it.
import { mark, unmark } from "./marks.js";

export { Answers } from "./answers.js";

// The record's words that the view acts on, of those that the program
// gives for the kinds of step and the states of a value (record.hpp): the
// kinds that say no outcome, a value that is set, and a variable whose
// declaration has not run in this pass.
const noOutcome = new Set(["reached", "resumed"]);
const set = "set";
const gone = "not set in this pass";

// A variable's value as the page shows it at the step where the program
// waits (record.js's look()): the program's own text for it, or what it
// lacks. Before its declaration, whose scope lies ahead, it is not set
// yet; past its scope's end, not in scope.
export function valueOf(value) {
	if (!value.inScope) return value.ahead ? "not set yet" : "not in scope";
	return value.state === set ? value.text : value.state;
}

// `n` of `thing`, in number: "1 line", "3 lines".
export const counted = (n, thing) => `${n} ${thing}${n === 1 ? "" : "s"}`;

// What the condition of `step` came out as: the record's word, or the case
// that a switch went to; nothing for a step that says no outcome.
export function outcomeOf(step) {
	if (step.taken !== null) return `to case at line ${step.taken}`;
	return noOutcome.has(step.kind) ? "" : step.kind;
}

// How many of an answer's steps `trace` holds: all, or, past the record's
// limit, the first ones alone, of how many in all.
function countOf(trace) {
	const kept = trace.steps.length;
	return trace.more ? `the first ${kept} of ${kept + trace.more}` : `${kept}`;
}

// What the steps past the record's limit leave out, in a sentence, or "".
function cutOf(trace) {
	return trace.more
		? ` Only its first ${trace.steps.length} steps are kept: the ${trace.more} after them, and what they wrote, are on no step.`
		: "";
}

// A program's source and its values, as its part of the page holds them
// ([data-program]): each line of the source, and each variable's place.
export class SourceView {
	constructor(element) {
		this.element = element;
		this.lines = new Map([...element.querySelectorAll("[data-line]")].map((e) => [Number(e.dataset.line), e]));
		this.values = [...element.querySelectorAll("[data-variable]")];
		this.note = element.querySelector(".trace");
		this.wrote = element.querySelector("[data-wrote]");
		// A fold opens on a click, or on Enter or Space, until the next
		// answer or step.
		const open = (e) => {
			if (!e.target.closest?.("[data-fold]")) return;
			// A fold's row is a line's, which a click would step to.
			e.preventDefault();
			e.stopPropagation();
			this.unfold();
			if (this.followed) this.followed.opened = true;
		};
		element.addEventListener("click", open);
		element.addEventListener("keydown", (e) => (e.key === "Enter" || e.key === " ") && open(e));
	}

	// The source's text, a line each, as the program has it.
	text() {
		return [...this.lines.values()].map((e) => e.textContent.replace(/\n$/, "")).join("\n");
	}

	// Opens every fold of the source.
	unfold() {
		for (const head of this.element.querySelectorAll("[data-fold]")) {
			for (const name of ["data-fold", "role", "tabindex"]) head.removeAttribute(name);
			head.style.counterIncrement = "";
		}
		for (const line of this.element.querySelectorAll("[data-folded]")) line.removeAttribute("data-folded");
	}

	// Folds the lines between `keys` (line elements) where the box cannot
	// show all of them at once: each stretch of three lines or more
	// between two of them, or, where that is not enough, of two, as one
	// row, its first line's, that says which lines it holds (style.css).
	// The source's text stays the program's, and a folded line still
	// counts in the numbers of the lines below.
	fold(keys) {
		const box = keys[0]?.closest("pre");
		if (!box) return;
		const numbers = [...new Set(keys.map((e) => Number(e.dataset.line)))].sort((a, b) => a - b);
		const fits = () =>
			keys.reduce((m, e) => Math.max(m, e.getBoundingClientRect().bottom), -Infinity) -
				keys.reduce((m, e) => Math.min(m, e.getBoundingClientRect().top), Infinity) <= box.clientHeight;
		for (const least of [3, 2]) {
			if (fits()) return;
			this.unfold();
			for (let i = 1; i < numbers.length; i++) {
				const [from, to] = [numbers[i - 1] + 1, numbers[i] - 1];
				if (to - from + 1 < least) continue;
				for (let n = from + 1; n <= to; n++) this.lines.get(n)?.setAttribute("data-folded", "");
				const head = this.lines.get(from);
				head.dataset.fold = `${from} to ${to}`;
				head.setAttribute("role", "button");
				head.tabIndex = 0;
				// With its own count, the row's counts the lines it holds.
				head.style.counterIncrement = `line ${to - from}`;
			}
		}
	}

	// Scrolls the source's own box, not the page, so that `line` shows, with
	// as many of `ran` (lines that ran) as the box can show beside it, and
	// the line a third of the way down where no other choice shows more.
	scrollTo(line, ran) {
		const box = line.closest("pre");
		const at = (e) => e.getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;
		const top = at(line), bottom = top + line.offsetHeight;
		const seen = box.clientHeight;
		const spans = ran.map((e) => [at(e), at(e) + e.offsetHeight]);
		// Each way to place the box's top that shows the line: with the line
		// a third of the way down, or with a line that ran at an edge.
		const ways = [top - seen / 3, ...spans.flatMap(([a, b]) => [a, b - seen])]
			.map((y) => Math.min(Math.max(y, bottom - seen), top))
			.map((y) => Math.max(0, Math.min(y, box.scrollHeight - seen)));
		const count = (y) => spans.filter(([a, b]) => a >= y - 1 && b <= y + seen + 1).length;
		const best = ways.reduce((a, b) => (count(b) > count(a) ? b : a));
		box.scrollTop = best;
	}

	// Scrolls the source's box to what show() showed, once all that takes
	// room around the box has its size: where the program waits, with the
	// lines that ran beside it; a step's line only when it, or every other
	// line that ran, is out of view, lest the source jump at each step.
	// What show() found shown already stays where it is, unless the box's
	// size has changed (`resized`).
	follow(resized = false) {
		if (!this.followed?.shown || (this.followed.again && !resized)) return;
		const { shown, ran, stepping, decided, opened } = this.followed;
		// Where the program waits, the lines that decided the answer show
		// beside it, the lines between them folded where they do not fit.
		if (decided.length) {
			this.unfold();
			const keys = [shown, ...decided];
			if (!opened) this.fold(keys);
			this.scrollTo(shown, keys);
			// A box too small for them all shows the line that wrote the
			// reply, the test folded with the lines between, or else another
			// line that ran.
			if (!keys.every((e) => this.inView(e))) {
				if (!opened) {
					this.unfold();
					this.fold([shown, ...decided.slice(-1)]);
				}
				this.scrollTo(shown, decided.slice(-1));
			}
			if (!decided.some((e) => this.inView(e))) {
				this.unfold();
				this.scrollTo(shown, ran);
			}
			return;
		}
		if (!stepping || !this.inView(shown) || !ran.some((e) => e !== shown && this.inView(e))) this.scrollTo(shown, ran);
	}

	// Whether all of `line` shows in the source's box.
	inView(line) {
		const box = line.closest("pre").getBoundingClientRect();
		const { top, bottom } = line.getBoundingClientRect();
		return top >= box.top - 1 && bottom <= box.bottom + 1;
	}

	// Shows `trace`: the lines that ran, marked; the line where the program
	// waits, or where it stopped abnormally (`trace.stop`, runtime.js's
	// run()), marked otherwise and in words, to scroll to (follow()); and
	// the values there. `about` says which answer the trace is of. With `step`, one of
	// the answer's steps is shown instead of the wait: its line carries
	// data-now, the values are those after it, the ones it changed carry
	// data-changed, and `wrote` says what it wrote; `boxed`, that the
	// terminal boxes that. Of the pair, a program `holds` at its step while
	// the other moves on; `decided`, where it waits, the lines that decided
	// the answer ({line, why}: "decided", the test, or "wrote", the reply),
	// which show beside the line where it waits.
	show(trace, about, step = null, wrote = "", boxed = false, { holds = false, decided = [] } = {}) {
		// Each answer is shown as it is typed, and again with its trace: a
		// long run's page changes nothing that it shows already.
		const what = [trace, about, step?.number, wrote, boxed, holds, decided.map((d) => d.line).join()];
		if (this.what?.every((part, i) => part === what[i])) {
			if (this.followed) this.followed.again = true;
			return;
		}
		this.what = what;
		unmark(this.element);
		this.unfold();
		if (this.wrote) this.wrote.hidden = step === null;
		this.followed = null;
		if (!trace) {
			if (this.note) this.note.textContent = about;
			return;
		}
		for (const line of trace.ran) mark(this.lines.get(line), "ran");
		let shown = trace.waits === null ? null : this.lines.get(trace.waits);
		let values = trace.values, changed = new Set();
		// At the end, the last line that ran is the one to show: the line
		// where the program stopped, if it stopped abnormally.
		const stopped = trace.stop?.line ? this.lines.get(trace.stop.line) : null;
		if (trace.waits === null && trace.steps.length) shown = stopped ?? this.lines.get(trace.steps.at(-1).lines[0]);
		if (step !== null) {
			shown = this.lines.get(step.lines[0]);
			for (let line = step.lines[0]; line <= step.lines[1]; line++) mark(this.lines.get(line), holds ? "holds" : "now");
			({ values, changed } = step);
			if (this.wrote)
				this.wrote.textContent = wrote ? `It wrote ${JSON.stringify(wrote)}${boxed ? ", boxed in the terminal" : ""}.` : "It wrote nothing.";
		} else if (shown && trace.waits !== null) mark(shown, "waits");
		else mark(stopped, "stopped");
		// What follow() scrolls to, once the page has laid itself out.
		const keys = trace.waits === null ? [] : decided.filter((d) => this.lines.has(d.line));
		this.followed = {
			shown,
			ran: [...trace.ran].map((n) => this.lines.get(n)).filter(Boolean),
			stepping: step !== null,
			decided: keys.map((d) => this.lines.get(d.line)),
			opened: false,
		};
		// The variables, as the program numbers them.
		this.values.forEach((e, i) => {
			const value = values[i];
			e.textContent = value ? valueOf(value) : "not set yet";
			e.toggleAttribute("data-out-of-scope", !value?.inScope);
			e.toggleAttribute("data-changed", changed.has(i));
		});
		// A read in another function: main's line that called it.
		const calls = step === null && trace.waitsInMain !== trace.waits ? trace.waitsInMain : null;
		if (calls !== null) mark(this.lines.get(calls), "calls");
		if (!this.note) return;
		if (step !== null) {
			const outcome = outcomeOf(step);
			this.note.textContent = `${about}, step ${step.number} of ${countOf(trace)}: line ${step.lines[0]}${outcome && `: ${outcome}`}${
				holds ? "; it holds here while the other program steps" : ""}.`;
			return;
		}
		if (holds) {
			this.note.textContent = `${about}: it holds before its first step while the other program steps.`;
			return;
		}
		const why = { decided: (n) => `line ${n} decided`, wrote: (n) => `line ${n} wrote the reply` };
		const deciding = keys.length ? `${keys.map((d) => why[d.why](d.line)).join(", ")}; ` : "";
		this.note.textContent = `${about}: ${counted(trace.ran.size, "line")} ran; ${deciding}${
			trace.stop
				? `the program stopped${trace.stop.line ? ` at line ${trace.stop.line}` : ""}: ${trace.stop.words}`
				: trace.waits === null
				? "the program ended"
				: `it waits at line ${trace.waits}${calls === null ? "" : `, in a function that line ${calls} of main called`}`
		}.${cutOf(trace)}`;
	}
}

// What a screen reader hears of a line: its number, and its text in
// short, its first words up to about 24 characters.
function heard(view, n) {
	const words = view.lines.get(n)?.textContent.trim().split(/\s+/).filter(Boolean) ?? [];
	let text = words[0] ?? "";
	for (const word of words.slice(1)) {
		if (text.length + 1 + word.length > 24) {
			text += " \u2026";
			break;
		}
		text += ` ${word}`;
	}
	return text ? `line ${n} (${text})` : `line ${n}`;
}

// What a program wrote, as a screen reader hears it: its words, each run
// of blanks and line ends one space, at most 400 characters.
function spoken(wrote) {
	const text = wrote.replace(/\s+/g, " ").trim();
	return text.length > 400 ? `${text.slice(0, 400)}\u2026` : text;
}

// A value longer than this is heard by its variable's name alone.
const longValue = 24;

// What a screen reader says of the answer or step shown, in one sentence:
// what the program wrote (`wrote`), which the terminal does not say
// itself, then the line where the program waits or the step's line, and
// the values in scope that changed, a long one by its name.
export function said(view, trace, about, step, before, wrote = "") {
	if (!trace) return about;
	const output = spoken(wrote);
	const told = output ? ` It wrote "${output}".` : "";
	const changed = (values, changes) => {
		const heard = changes.filter((i) => values[i].inScope).map((i) => {
			const value = valueOf(values[i]);
			return value.length > longValue ? values[i].name : `${values[i].name} ${value}`;
		});
		return heard.length ? ` Changed: ${heard.join("; ")}.` : "";
	};
	if (step) {
		const outcome = outcomeOf(step);
		return `Step ${step.number} of ${countOf(trace)}: ${heard(view, step.lines[0])}${outcome && `, ${outcome}`}.${told}${changed(step.values, [...step.changed])}`;
	}
	// Before the first answer, each value is compared with none.
	const was = (i) => before?.[i] ?? { state: gone, text: "" };
	const differ = trace.values.flatMap((v, i) => (v.state !== was(i).state || v.text !== was(i).text ? [i] : []));
	const where = trace.stop
		? `It stopped${trace.stop.line ? ` at ${heard(view, trace.stop.line)}` : ""}: ${trace.stop.words}.`
		: trace.waits === null
		? "It ended."
		: `It waits at ${heard(view, trace.waits)}.`;
	return `${about}:${told} ${where}${changed(trace.values, differ)}${cutOf(trace)}`;
}

// The steps of an answer (`trace`, record.js's look()), each with the
// values after it: the values where the answer began (`before`, those of
// the answer before), with each step's changes in turn. A variable is in
// scope at a step of main if the step's site is in its scope; at a step of
// another function, where main's last step was. Its scope begins after its
// declaration, whose step sets it: the value that step set shows at that
// step, changed.
//
// The record notes a variable's end ("not set in this pass") on the last
// step of its scope, where it is still alive and holds its value: the
// program leaves the scope after that step. So that end shows from the
// next step on, and is no change of the step it is noted on.
export function stepsOf(trace, before) {
	let values = trace.variables.map((v, i) => ({ name: v.name, state: gone, text: "", ...before?.[i] }));
	let inMain = null;
	let ending = new Map();
	return trace.steps.map((step, k) => {
		if (trace.sites[step.site].inMain) inMain = step.site;
		const own = new Map(step.changes.map((c) => [c.variable, c]));
		const changes = new Map([...ending, ...[...own].filter(([, c]) => c.state !== gone)]);
		ending = new Map([...own].filter(([, c]) => c.state === gone));
		values = values.map((value, i) => {
			const change = changes.get(i);
			const [first, last] = trace.variables[i].scope;
			const declares = own.has(i) && !ending.has(i);
			return {
				...value,
				...(change && { state: change.state, text: change.text }),
				inScope: inMain !== null && ((first <= inMain && inMain <= last) || declares),
				ahead: inMain === null || inMain < first,
			};
		});
		const changed = new Set([...own.keys()].filter((i) => !ending.has(i)));
		return { ...step, number: k + 1, values, changed };
	});
}
