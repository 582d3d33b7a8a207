// SPDX-License-Identifier: MIT
// The page: a choice of the programs, and a terminal that runs the chosen
// one (session.js), beside its source, which shows what ran for each
// answer (watching.js). A calculator may run beside its pair, the two
// taking the same answers.
//
// The list of programs loads nothing more: the terminal, the runtime, the
// program and its source load when a program's page opens.
//
// Opened from the disk, where browsers run no module and fetch no file,
// the page is a bundle of these modules (disk/page.js, which start.js
// loads), and each program's files come in a classic script of their own.
const $ = (id) => document.getElementById(id);
const fromDisk = location.protocol === "file:";

// Loads a classic script or a style sheet of the page's own. Scripts run in
// the order asked for, each fetched at once.
function load(tag, url) {
	return new Promise((resolve, reject) => {
		const element = document.createElement(tag);
		if (tag === "link") {
			element.rel = "stylesheet";
			element.href = url;
		} else {
			element.async = false;
			element.src = url;
		}
		element.onload = resolve;
		element.onerror = () => reject(new Error(`${url} did not load`));
		document.head.append(element);
	});
}

// Shows what the session does (session.js): the state, which the page's
// tests read too; the status line; which buttons there are; where the keys
// go. The one place where any of it changes. Answers whether the program
// has ended, been stopped, or failed.
function show(state, status) {
	const ended = ["ended", "stopped", "failed"].includes(state);
	$("session").dataset.state = state;
	$("status").textContent = status;
	$("keys").hidden = ended;
	$("stop").disabled = state === "stopping";
	// "Run again" takes the place of the keys' buttons, below the
	// terminal, so that it has the focus where the glance is.
	$("done").hidden = !ended;
	$("restart").hidden = ended || state === "starting";
	// The page brings it into view with the glance (keepInView()).
	if (ended) $("again").focus({ preventScroll: true });
	return ended;
}

// A program's file, its source's part of the page ("html") or its
// WebAssembly ("wasm"), as text or as bytes: fetched from the server, or,
// from the disk, taken from the script that holds both (disk/NAME.js), which
// sets them in globalThis.pageFiles, the wasm in base64.
async function fileOf(name, kind) {
	if (fromDisk) {
		if (!globalThis.pageFiles?.[name]) await load("script", `disk/${name}.js`);
		const text = globalThis.pageFiles[name][kind];
		return kind === "html" ? text : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
	}
	const response = await fetch(`programs/${name}.${kind}`);
	if (!response.ok) throw new Error(`${name}.${kind}: ${response.status} ${response.statusText}`);
	return kind === "html" ? response.text() : response.arrayBuffer();
}

// A program's part of the page: its source and its values, fetched once.
async function sourceOf(name) {
	const part = document.createElement("section");
	part.className = "program";
	part.dataset.program = name;
	part.setAttribute("aria-label", `${name}: its source and its values`);
	try {
		part.innerHTML = await fileOf(name, "html");
		const trace = document.createElement("p");
		trace.className = "trace";
		// What the step shown wrote, while one is.
		const wrote = document.createElement("p");
		wrote.className = "wrote";
		wrote.dataset.wrote = "";
		wrote.hidden = true;
		// The source's name, and what ran, on one line where there is room.
		const head = document.createElement("div");
		head.className = "head";
		const heading = part.querySelector("h3");
		heading.replaceWith(head);
		head.append(heading, trace);
		head.after(wrote);
	} catch (e) {
		part.textContent = `The source of ${name} could not be loaded: ${e.message}`;
	}
	return part;
}

// The compiled programs, each fetched and compiled once: "Run again"
// reuses it.
const modules = new Map();
function compiled(name) {
	if (!modules.has(name)) {
		const module = fileOf(name, "wasm").then((bytes) => WebAssembly.compile(bytes));
		// A failed fetch may be tried again.
		module.catch(() => modules.delete(name));
		modules.set(name, module);
	}
	return modules.get(name);
}

// A link to the page that opens the program, beside `other` if given,
// types `answers`, and shows what `at` says: an answer, or an answer and
// one of its steps ("3.7"), where the latest is not. On a server, the run
// is in the link's query; on the disk, after its "#", which a file's
// address keeps wherever it is opened.
function linkTo(name, other, answers, at) {
	const url = new URL(location.href);
	const run = new URLSearchParams({
		program: name,
		...(other ? { with: other } : {}),
		...(answers ? { input: answers } : {}),
		...(at ? { at } : {}),
	}).toString();
	url.search = fromDisk ? "" : run;
	url.hash = fromDisk ? run : "";
	return url.href;
}

// Browsers and servers refuse a link of about 64 KiB or more.
const longestLink = 65535;

// What the terminal shows, standard error included and marked, a line
// wrapped on the screen as one line.
function shownText(term) {
	const buffer = term.buffer.active;
	const lines = [];
	let text = "", red = false;
	// A line ends where the next row does not run on from it.
	const end = () => {
		if (red) text += "]";
		lines.push(text.replace(/ +$/, ""));
		text = "";
		red = false;
	};
	for (let y = 0; y < buffer.length; y++) {
		const line = buffer.getLine(y);
		if (y > 0 && !line.isWrapped) end();
		for (let x = 0; x < line.length; x++) {
			const cell = line.getCell(x);
			if (cell.getWidth() === 0) continue;
			const isRed = cell.isFgPalette() && cell.getFgColor() === 1 && cell.getChars() !== "";
			if (isRed !== red) text += isRed ? "[standard error: " : "]";
			red = isRed;
			text += cell.getChars() || " ";
		}
	}
	end();
	while (lines.length && lines[lines.length - 1] === "") lines.pop();
	return lines.map((line) => line + "\n").join("");
}

function savedFontSize() {
	try {
		const size = Number(localStorage.getItem("fontSize"));
		if (size >= 10 && size <= 40) return size;
	} catch {
		// No storage: the default size.
	}
	return 16;
}

// The height of the window, less a phone's keyboard.
const windowHeight = () => window.visualViewport?.height ?? window.innerHeight;

// Whether the terminal and the sources stand side by side (style.css).
const wide = () => getComputedStyle($("panes")).display === "grid";

// The part of the page that stays in view after each answer: from the
// terminal down to the last source's values, or, for two programs, the
// last source.
function glance() {
	const parts = [...$("sources").querySelectorAll("[data-program]")];
	const last = parts.at(-1);
	const end = parts.length > 1 ? last?.querySelector("pre") : last?.querySelector(".values") ?? last?.querySelector("pre");
	return { top: $("terminal"), bottom: end ?? $("keys") };
}

// Gives the terminal and the sources the heights that keep the glance in
// view: on a phone with its keyboard up, at 200% zoom, on a projector.
//
// Side by side, each column is as high as the window below the bar, and
// the terminal and the sources take what their columns leave them. One
// above the other, the terminal and the sources share the window's height
// that the buttons and the values leave them; the bar above stays where
// there is room for it, and scrolls away where there is not.
function fitToWindow(term, fit) {
	const box = $("terminal");
	const pres = [...$("sources").querySelectorAll("pre")];
	const height = windowHeight();
	const row = term.options.fontSize * 1.2;
	const padding = 8;
	if (wide()) {
		box.style.height = "";
		for (const pre of pres) pre.style.height = "";
		const top = $("panes").getBoundingClientRect().top + window.scrollY;
		document.documentElement.style.setProperty("--panes-height", `${Math.max(height - top - 8, 24 * row)}px`);
		fit.fit();
		return;
	}
	document.documentElement.style.removeProperty("--panes-height");
	// The sources one above the other, or side by side (two programs in a
	// window wide enough): each as high as the other.
	const column = pres.length > 1 && pres[1].getBoundingClientRect().top >= pres[0].getBoundingClientRect().bottom ? pres : pres.slice(0, 1);
	// What the glance holds beside the terminal's and the sources' boxes.
	const { bottom } = glance();
	const boxes = box.offsetHeight + column.reduce((sum, pre) => sum + pre.offsetHeight, 0);
	const rest = bottom.getBoundingClientRect().bottom - box.getBoundingClientRect().top - boxes;
	const above = box.getBoundingClientRect().top + window.scrollY;
	const lines = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--code-size")) * 1.4;
	const full = 12 * row + padding;
	// Room for the bar above, a terminal of 12 rows and sources of 8 lines
	// each: the bar stays. Otherwise the glance takes the whole window.
	const roomy = height - above - rest >= full + column.length * 8 * lines;
	const room = Math.max(0, height - rest - (roomy ? above : 0));
	// The terminal keeps 12 rows, the calculator's menu and more, where
	// each source still shows 5 lines; otherwise 40% of the room, and 3
	// rows at least (2 in a short window, or above two sources).
	const shared = !pres.length ? room : room - full >= column.length * 5 * lines ? full : room * 0.4;
	const short = window.matchMedia("(height <= 30rem)").matches;
	const rows = Math.max(short || column.length > 1 ? 2 : 3, Math.floor((shared - padding) / row));
	box.style.height = `${rows * row + padding}px`;
	// Each source shows at least a line and the one where the program
	// waits, with the row of its mark's words; two above each other in a
	// window that is not short, 8 lines, and the page scrolls. A box's
	// borders, padding and scroll bar take from its lines.
	const chrome = pres.length
		? pres[0].offsetHeight - pres[0].clientHeight + parseFloat(getComputedStyle(pres[0]).paddingTop) + parseFloat(getComputedStyle(pres[0]).paddingBottom)
		: 0;
	const least = (column.length > 1 && !short ? 8 : 2.7) * lines + chrome;
	for (const pre of pres) pre.style.height = `${Math.max(least, (room - (rows * row + padding)) / column.length)}px`;
	fit.fit();
}

// Brings the glance into view, if it is not: the terminal's top and the
// end of the glance. Where the window cannot show both, the line being
// typed and the buttons below it.
function keepInView() {
	const { top, bottom } = glance();
	const height = windowHeight();
	const first = top.getBoundingClientRect().top;
	const last = bottom.getBoundingClientRect().bottom;
	if (last - first > height + 1) {
		($("keys").hidden ? $("done") : $("keys")).scrollIntoView({ block: "nearest" });
		return;
	}
	if (first < -1) window.scrollBy(0, first);
	else if (last > height + 1) window.scrollBy(0, last - height);
}

// The page of `name`, beside `other` if given: its heading, what the
// programs do, and the window's title.
function heading(name, other) {
	$("choose").hidden = true;
	$("session").hidden = false;
	document.body.classList.add("program");
	$("program").textContent = other ? `${name} and ${other}` : name;
	const about = (n) => document.querySelector(`[data-program="${n}"] + .description`).textContent;
	$("about").textContent = other ? `${about(name)}; ${about(other)}` : about(name);
	$("about").title = $("about").textContent;
	document.title = `${$("program").textContent} - ${document.title}`;
	if (other) $("session").classList.add("compare");
}

// The key to the marks, in words, each beside a sample that looks like it.
function keyTo(parts, name, other) {
	const key = document.createElement("ul");
	key.className = "key";
	key.setAttribute("aria-label", "What the marks mean");
	const pair = parts[0].querySelector(".pair .other")?.textContent;
	const marks = [
		["ran", "\u25B8 12", "ran for this answer"],
		["waits", "\u25C0 waits here", "where the program waits"],
		["now", "\u25C0 this step", "the step shown"],
		...(pair ? [["differs", "shaded", other ? `differs between ${name} and ${other}` : `differs from ${pair}`]] : []),
	];
	key.replaceChildren(...marks.map(([kind, mark, meaning]) => {
		const item = document.createElement("li");
		const shown = document.createElement("span");
		shown.className = `sample ${kind}`;
		shown.textContent = mark;
		item.append(shown, ` ${meaning}`);
		return item;
	}));
	return key;
}

// The programs' sources, in the page once fetched, with the key above.
// Framed, the links to the other program of a pair stay framed.
async function sourcesOf(names) {
	const parts = await Promise.all(names.map(sourceOf));
	$("sources").before(keyTo(parts, ...names));
	$("sources").replaceChildren(...parts);
	if (document.body.classList.contains("embed"))
		for (const link of $("sources").querySelectorAll(".pair a.other, .pair a.compare")) link.search += "&embed";
	return parts;
}

// The page's terminal, in #terminal, with its size: the text size kept
// from the last visit, and the rows that the window leaves it
// (fitToWindow()). refit() sizes it anew, with the glance brought into
// view; textSize(size) changes the text, and keeps the page where it is,
// so that A+ and A- stay in view.
function terminal() {
	const term = new Terminal({
		convertEol: true, // the programs end their lines with \n alone
		cursorBlink: true,
		screenReaderMode: true,
		scrollback: 100000,
		// Decorations box what the step shown wrote (session.js's box()).
		allowProposedApi: true,
		fontSize: savedFontSize(),
		theme: { background: "#1e1e1e", foreground: "#e8e8e8", red: "#ff8c8c" },
	});
	const fit = new FitAddon.FitAddon();
	term.loadAddon(fit);
	term.open($("terminal"));
	// For whoever drives the page, its tests among them: what the terminal
	// holds, which the screen shows only in part.
	$("terminal").xterm = term;
	const refit = () => {
		fitToWindow(term, fit);
		keepInView();
	};
	const textSize = (size) => {
		term.options.fontSize = size;
		document.documentElement.style.setProperty("--code-size", `${size}px`);
		fitToWindow(term, fit);
	};
	textSize(term.options.fontSize);
	keepInView();
	window.addEventListener("resize", refit);
	window.visualViewport?.addEventListener("resize", refit);
	// Side by side, the terminal takes what its column leaves it, which
	// changes as the buttons below it do.
	new ResizeObserver(() => wide() && fit.fit()).observe($("terminal"));
	return { term, fit: () => fitToWindow(term, fit), refit, textSize };
}

// After a click on a button, the keys go back to the terminal. A button
// pressed with a key keeps them: Enter pressed twice must not hand the
// program an empty line. A key's click has no count of mouse clicks.
const backTo = (term) => (e) => {
	if (e.detail > 0) term.focus();
};

// The keys typed at `term`, and the buttons that stand for keys, for the
// session that `current()` answers.
function typing(term, current) {
	const back = backTo(term);
	// An answer may hold a tab, so the terminal keeps the Tab key; Esc
	// leaves the terminal for the buttons below it.
	let copying = false;
	term.attachCustomKeyEventHandler((e) => {
		// With text selected, Ctrl-C copies it, as most terminals on the
		// web do: the browser's own copy, which the terminal fills in;
		// without, it stops the program.
		if (e.ctrlKey && !e.altKey && e.key.toLowerCase() === "c" && term.hasSelection()) {
			if (e.type === "keydown") copying = true;
			return false;
		}
		if (e.key !== "Escape") return true;
		if (e.type === "keydown") ($("keys").hidden ? $("again") : $("eof")).focus();
		return false;
	});
	term.textarea.addEventListener("copy", () => {
		if (copying) $("shared").textContent = "Selection copied.";
		copying = false;
	});
	// What the person types brings the glance back into view, should they
	// have scrolled away; what a link types leaves the page where they
	// scrolled it.
	// Once a frame, before the frame lays the page out: a reading of where
	// things are at each key would lay it out once more each time.
	let frame = 0;
	const typed = (data) => {
		current()?.type(data);
		cancelAnimationFrame(frame);
		frame = requestAnimationFrame(keepInView);
	};
	term.onData(typed);
	// In screen-reader mode the terminal takes text from key presses alone,
	// lest a key's text come twice; text that comes with no key press of its
	// own (from a phone's on-screen keyboard, or a character that a keyboard
	// has no key for) is taken here. A key's text comes between its keydown
	// and its keyup; a key held with Ctrl, Alt or Meta types none.
	let pressed = false;
	term.textarea.addEventListener(
		"keydown",
		(e) => (pressed = e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey),
		true);
	term.textarea.addEventListener("keyup", () => (pressed = false), true);
	term.textarea.addEventListener("input", (e) => {
		if (e.inputType === "insertText" && e.data && !pressed && !e.isComposing) typed(e.data);
		pressed = false;
	});
	const key = (data) => (e) => {
		typed(data);
		back(e);
	};
	$("eof").addEventListener("click", key("\x04"));
	$("stop").addEventListener("click", key("\x03"));
}

// A+ and A-: the text size, one for the terminal and the source, for
// projectors and for eyes, kept for the next visit.
function sizing(term, textSize) {
	const back = backTo(term);
	for (const [id, step] of [["smaller", -2], ["larger", 2]])
		$(id).addEventListener("click", (e) => {
			const size = Math.min(40, Math.max(10, term.options.fontSize + step));
			textSize(size);
			try {
				localStorage.setItem("fontSize", String(size));
			} catch {
				// A browser that keeps nothing keeps the size for this visit.
			}
			back(e);
		});
}

// The transcript: what the terminal shows, standard error marked, and
// how the program ended. It is saved, and printed in the terminal's place.
const transcript = (term) => `${shownText(term)}[${$("status").textContent || "the program runs"}]\n`;

// Copy, save and link, each then back to the terminal. `link()` answers
// the link to the run, or null while there is none.
function sharing(term, names, link) {
	const back = backTo(term);
	const then = (work) => async (e) => {
		await work();
		back(e);
	};
	$("copy").addEventListener(
		"click",
		then(async () => {
			try {
				await navigator.clipboard.writeText(shownText(term));
				$("shared").textContent = "Output copied.";
			} catch {
				$("shared").textContent = "The browser refused the clipboard: save the transcript instead.";
			}
		}));
	$("save").addEventListener(
		"click",
		then(() => {
			const text = transcript(term);
			const url = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
			const a = document.createElement("a");
			a.href = url;
			a.download = `${names.join("-")}.txt`;
			a.click();
			setTimeout(() => URL.revokeObjectURL(url), 1000);
		}));
	// A link that holds the answers typed so far: copied to the clipboard,
	// and shown, to copy from where the clipboard is refused.
	$("share").addEventListener(
		"click",
		then(async () => {
			const shown = link();
			if (shown === null) return;
			if (shown.length > longestLink) {
				$("link").hidden = true;
				$("shared").textContent = `This run is too long for a link: ${Math.ceil(shown.length / 1024)} KiB, and browsers refuse one of 64 KiB or more. Save the transcript instead.`;
				return;
			}
			$("link").value = shown;
			$("link").hidden = false;
			try {
				await navigator.clipboard.writeText(shown);
				$("shared").textContent = "Link copied.";
			} catch {
				$("shared").textContent = "The browser refused the clipboard: copy the link from the box below.";
			}
		}));
}

// What the page shows of the session that `current()` answers, in each
// program's source (`views`, watching.js's SourceViews): for the answer
// chosen in the list (the latest, unless one is picked), where the program
// waits, or one of its steps (`step`, from 0), each program's own. The
// answer and the step are the one state of what is shown; each change goes
// through go(), and render() shows it.
class Shown {
	constructor(watching, fit, current) {
		this.watching = watching;
		this.fit = fit;
		this.current = current;
		this.views = [];
		this.step = null;
		// An answer chosen in the list takes the focus there.
		this.answers = new watching.Answers($("answers"), (answer) => this.go(answer, null, true));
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
			const steps = this.steps()[this.views.findIndex((view) => view.element === part)] ?? [];
			const n = Number(line.dataset.line);
			const at = (k) => steps[k].lines[0] <= n && n <= steps[k].lines[1];
			const from = this.step === null ? 0 : this.step + 1;
			const found = [...steps.keys()].find((k) => k >= from && at(k)) ?? [...steps.keys()].find(at);
			if (found !== undefined) this.go(this.answers.shown(), found);
		});
		// "Jump to the differences" moves each source to its first line of
		// code that differs, and neither the page nor its address.
		$("sources").addEventListener("click", (e) => {
			if (!e.target.closest(".jump")) return;
			e.preventDefault();
			for (const jump of $("sources").querySelectorAll(".jump")) {
				const line = document.getElementById(jump.hash.slice(1));
				const box = line?.closest("pre");
				if (box) box.scrollTop += line.getBoundingClientRect().top - box.getBoundingClientRect().top - box.clientHeight / 3;
			}
		});
	}

	// Shows `answer` (from 1), and its step `step`, or where it waits; with
	// `focus`, the focus goes to the answer in the list.
	go(answer, step, focus = false) {
		this.answers.pick(answer, focus);
		this.step = step;
		this.render();
	}

	// Back to the present: the latest answer, where the program waits.
	latest() {
		this.answers.follow();
		this.step = null;
		this.render();
	}

	// The next step, or the one before; past the last, where it waits.
	stepBy(by) {
		if (!this.current()) return;
		const count = Math.max(...this.steps().map((steps) => steps.length));
		if (!count) return;
		const at = this.step === null ? (by > 0 ? -1 : count) : this.step;
		this.go(this.answers.shown(), at + by >= count ? null : Math.max(0, at + by));
	}

	// What a link says is shown: an answer, and a step of it ("3.7"); or
	// null, for the latest answer where the program waits.
	at() {
		const answer = this.answers.picked ?? (this.step === null ? null : this.answers.shown());
		return answer === null ? null : `${answer}${this.step === null ? "" : `.${this.step + 1}`}`;
	}

	// Each program's steps for the answer shown.
	steps() {
		const runs = this.current().runs;
		const k = Math.min(this.answers.shown(), runs[0].traces.length - 1);
		return runs.map((run) => (run.traces[k] ? this.watching.stepsOf(run.traces[k], run.traces[k - 1]?.values) : []));
	}

	// Shows the answer and the step: in each source, the list of answers,
	// the stepping and the line that says the past is shown; and says it
	// in one sentence for a screen reader.
	render() {
		const session = this.current();
		if (!session) return;
		const { runs } = session;
		// Before the first run has read anything, there is nothing to show.
		const read = Math.max(0, runs[0].traces.length - 1);
		this.answers.update(session.answers, read);
		const k = Math.min(this.answers.shown(), read);
		const about = k === 0 ? "Before the first answer" : `Answer ${k}`;
		// The past is said so, with the way back to the present.
		const picked = this.answers.picked !== null;
		const past = picked || this.step !== null;
		// The line that says so takes room from the terminal and the sources.
		const resize = $("past").hidden === past;
		$("past").hidden = !past;
		$("where").textContent = !past
			? ""
			: `${picked ? `Answer ${k} of ${session.answers.length}` : "The latest answer"}${this.step === null ? "" : ", one of its steps"} is shown.`;
		const all = this.steps();
		const stepOf = (steps) => (this.step === null || !steps.length ? null : steps[Math.min(this.step, steps.length - 1)]);
		// The terminal shows the first program's output: what its step
		// wrote is boxed there.
		this.views.forEach((view, i) => {
			const step = stepOf(all[i]);
			view.show(runs[i].traces[k] ?? null, about, step, step ? runs[i].wrote(step) : "", i === 0);
		});
		session.box(stepOf(all[0]));
		// One sentence for a screen reader, of the first program, once.
		const sentence = this.views[0]
			? this.watching.said(this.views[0], runs[0].traces[k], about, stepOf(all[0]), runs[0].traces[k - 1]?.values)
			: "";
		if (sentence !== $("said").textContent) $("said").textContent = sentence;
		const count = all[0].length;
		const which = picked ? `answer ${k} of ${session.answers.length}, ` : "";
		$("step").textContent =
			!count ? "" : which + (this.step === null ? `${count} steps` : `step ${Math.min(this.step, count - 1) + 1} of ${count}`);
		$("previous").disabled = !count || this.step === 0;
		$("next").disabled = !count;
		// The glance comes back into view, unless the focus is in the list
		// of answers, which would leave the view.
		if (resize) {
			this.fit();
			if (!document.activeElement?.closest("#answers")) keepInView();
		}
		for (const view of this.views) view.follow(resize);
	}
}

async function open(name, answers, other, at) {
	heading(name, other);
	const names = other ? [name, other] : [name];
	const sources = sourcesOf(names);
	// The program, the runtime and the terminal load at once; start() says
	// if the program or the runtime did not.
	for (const n of names) compiled(n).catch(() => {});
	const runtime = import("./runtime.js");
	runtime.catch(() => {});
	const code = import("./session.js");
	code.catch(() => {});
	let session, watching;
	try {
		await Promise.all([
			load("link", "vendor/xterm.css"),
			load("script", "vendor/xterm.js"),
			load("script", "vendor/addon-fit.js"),
		]);
		session = await code;
		watching = await import("./watching.js");
	} catch (e) {
		// For whoever looks at the console, too: not every browser logs a
		// script that did not load.
		console.error(e);
		show("failed", `Could not start ${name}: ${e.message}`);
		return;
	}
	const { Input, Run, Session } = session;
	const { term, fit, refit, textSize } = terminal();

	let current = null;
	const shown = new Shown(watching, fit, () => current);
	sources.then((parts) => {
		shown.views = parts.map((part) => new watching.SourceView(part));
		refit();
		shown.render();
	});

	const start = async (typed = null) => {
		current?.set("gone");
		// A reset sent as the terminal's own escape, after all that the
		// session replaced gave it: what it gave shows on the old screen,
		// not on the fresh one.
		term.write("\x1bc");
		const page = {
			// Once it is over, the buttons and the status below the terminal
			// change: the terminal and the sources are sized anew.
			show: (state, status) => {
				if (show(state, status) && s === current) refit();
			},
			answered: () => shown.latest(),
			traced: () => shown.render(),
			// Keys refused, and why: said until the link's answers are typed.
			refused: (why) => ($("shared").textContent = why),
		};
		const input = new Input();
		const runs = names.map((n) => new Run(n, null, input));
		const s = new Session(term, runs, runtime, page);
		current = s;
		$("terminal").session = s;
		shown.latest();
		s.set("starting", `Starting ${$("program").textContent}...`);
		// Lines typed ahead while the programs load wait for them, as the
		// runs that they ask for come after.
		const loading = (async () => {
			for (const run of runs) run.module = await compiled(run.name);
			await runtime;
		})();
		s.waitFor(loading);
		try {
			await loading;
		} catch (e) {
			s.set("failed", `Could not start ${name}: ${e.message}`);
			return;
		}
		if (s.state === "gone") return;
		s.set("running");
		term.focus();
		await s.rerun();
		// A link's answers, typed as they were, each at its prompt; the
		// rest is the person's.
		if (typed !== null) {
			await s.replay(typed);
			if (s === current && $("shared").textContent.startsWith("Wait: ")) $("shared").textContent = "";
		}
		// The answer and step that the link shows.
		const [answer, step] = (typed !== null && at?.match(/^(\d+)(?:\.(\d+))?$/)?.slice(1)) || [];
		if (answer && s === current && Number(answer) <= s.answers.length) shown.go(Number(answer), step ? Number(step) - 1 : null);
	};

	sizing(term, textSize);
	typing(term, () => current);
	window.addEventListener("beforeprint", () => ($("transcript").textContent = transcript(term)));
	$("again").addEventListener("click", () => start());
	$("restart").addEventListener("click", () => start());
	// The link holds the answer and the step shown, where the latest is
	// not.
	sharing(term, names, () => current && linkTo(name, other, current.typed + current.line, shown.at()));
	await start(answers);
}

// What the address asks for: in its query, or after its "#" (linkTo()). A
// run asked for after the "#" opens when that changes too, as on a click
// on a link to it from the page itself.
const inHash = new URLSearchParams(location.hash.slice(1));
const query = inHash.has("program") ? inHash : new URLSearchParams(location.search);
window.addEventListener("hashchange", () => {
	if (new URLSearchParams(location.hash.slice(1)).has("program")) location.reload();
});
const name = query.get("program");
const other = query.get("with");
const known = [...document.querySelectorAll("[data-program]")].map((e) => e.dataset.program);
if (known.includes(name) && (other === null || (known.includes(other) && other !== name))) {
	// Inside a course page's frame (?embed): the run and the source alone.
	if (query.has("embed")) document.body.classList.add("embed");
	open(name, query.get("input"), other, query.get("at"));
} else if (name !== null) {
	const missing = known.includes(name) ? other : name;
	$("unknown").hidden = false;
	$("unknown").textContent = `There is no program named "${missing}" here. Choose one of these:`;
}
