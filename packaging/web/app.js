// SPDX-License-Identifier: MIT
// The page: a choice of the programs, and a terminal that runs the chosen
// one. The terminal works as a terminal's usual line mode does: what is
// typed is echoed, Backspace edits the line, Enter hands the line to the
// program, Ctrl-D ends the input (or hands over a line without its line
// end), Ctrl-C stops the program.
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
// The list of programs loads nothing more: the terminal, the runtime and
// the program load when a program's page opens.
const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// A read past what was typed: the run stops, and waits for the next line.
class Waiting extends Error {}

// What was handed to the program: lines, each as a terminal hands it over
// in one read, and the end of input, an empty read.
class Input {
	constructor() {
		this.reads = [];
	}
	add(bytes) {
		this.reads.push(bytes);
	}
	// A reader for one run: each call gives what one read of a terminal
	// gives, at most `size` bytes, and past the end throws Waiting.
	reader() {
		let index = 0, offset = 0;
		return (size) => {
			if (index >= this.reads.length) throw new Waiting();
			const read = this.reads[index];
			const data = read.subarray(offset, offset + size);
			offset += data.length;
			if (offset >= read.length) {
				index++;
				offset = 0;
			}
			return data;
		};
	}
}

// What the session is doing. The status line, the buttons and the
// terminal all follow it; the page's tests read it too.
//   starting: the program is being fetched and compiled;
//   running: a run of it is under way;
//   waiting: it waits for a line;
//   ended, stopped (by Ctrl-C), failed: it is over.
const over = new Set(["ended", "stopped", "failed"]);

// The session that the page shows. A step of an older one changes nothing.
let current = null;

class Session {
	constructor(term, name, module) {
		this.term = term;
		this.name = name;
		this.module = module;
		this.input = new Input();
		this.typed = ""; // all that was handed over, for a link to the run
		this.line = ""; // the line being typed
		this.start = null; // where the line begins on the screen: {row, column}
		this.shown = 0; // how much of what the program writes the terminal shows
		this.output = { out: [], err: [] }; // what the program wrote, as shown: byte arrays
		this.state = "starting";
		this.stopping = false; // Ctrl-C was pressed: no more keys count
		this.queue = Promise.resolve(); // the runs, one after another
		this.screen = Promise.resolve(); // what the terminal is given, in order
		this.pending = false; // a run waits to start
	}

	// Gives the terminal `text`, after all it was given before. An older
	// session's text is dropped.
	write(text) {
		this.screen = this.screen.then(() => {
			if (this === current) this.term.write(text);
		});
	}

	// Resolves once the terminal shows all that it was given.
	settled() {
		this.screen = this.screen.then(() => new Promise((resolve) => this.term.write("", resolve)));
		return this.screen;
	}

	// Does `work` with the terminal once it has taken in all it was given
	// before, and before what it is given after: `work` may read the
	// cursor's place. Only Backspace waits for that.
	draw(work) {
		this.screen = this.screen.then(
			() =>
				new Promise((resolve) =>
					this.term.write("", () => {
						if (this === current) work();
						resolve();
					})));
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

	set(state, status = "") {
		if (this !== current) return;
		this.state = state;
		$("session").dataset.state = state;
		$("status").textContent = status;
		$("keys").hidden = over.has(state);
		$("again").hidden = !over.has(state);
		if (over.has(state)) $("again").focus();
	}

	fail(e) {
		if (!over.has(this.state)) this.set("failed", `The program failed: ${e.message}`);
	}

	// Runs the program on all that was handed over so far, and shows what it
	// wrote beyond what is shown: standard error in red. Lines handed over
	// while a run waits to start (typed ahead, or pasted) join that run.
	step() {
		if (this.pending) return this.queue;
		this.pending = true;
		this.queue = this.queue
			.then(async () => {
				this.pending = false;
				if (over.has(this.state)) return;
				const fresh = [];
				let written = 0;
				const take = (error) => (bytes) => {
					const skip = Math.max(0, this.shown - written);
					written += bytes.length;
					if (skip < bytes.length) fresh.push([bytes.slice(skip), error]);
				};
				let status = null;
				try {
					const { run } = await runtime;
					status = await run(this.module, {
						args: [this.name],
						read: this.input.reader(),
						out: take(false),
						err: take(true),
					});
				} catch (e) {
					if (!(e instanceof Waiting)) throw e;
				}
				for (const [bytes, error] of fresh) {
					this.output[error ? "err" : "out"].push(bytes);
					if (error) this.write("\x1b[31m");
					this.write(bytes);
					if (error) this.write("\x1b[39m");
				}
				this.shown = Math.max(this.shown, written);
				// The page says it waits, or has ended, once the terminal
				// shows what the run wrote.
				await this.settled();
				if (status !== null) this.set("ended", `${this.name} ended: exit status ${status}.`);
				else if (!this.stopping && !this.pending) this.set("waiting");
			})
			.catch((e) => this.fail(e));
		return this.queue;
	}

	// Takes what the terminal sends for the keys typed. The keys that send
	// escape sequences (arrows, function keys) have no use in line mode.
	type(data) {
		if (over.has(this.state) || this.stopping || data.startsWith("\x1b")) return;
		// The echo goes to the terminal in one piece, up to each key that
		// does more: a paste may be long.
		let echo = "";
		const flush = () => {
			if (echo) this.write(echo);
			echo = "";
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
				// The lines handed over go to the program first; nothing
				// shows after the ^C.
				flush();
				this.stopping = true;
				this.queue.then(async () => {
					if (over.has(this.state)) return;
					this.write("^C\r\n");
					await this.settled();
					this.set("stopped", `${this.name} ended: stopped by Ctrl-C.`);
				});
				return;
			} else if (key >= " " || key === "\t") {
				if (!this.line) {
					flush();
					this.mark();
				}
				this.line += key;
				echo += key;
			}
		}
		flush();
	}

	// Notes where the line begins, once the terminal has taken in all that
	// comes before it. Nothing waits for that: the terminal calls back in
	// order.
	mark() {
		this.screen = this.screen.then(() => {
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
			this.term.write(
				(up > 0 ? `\x1b[${up}A` : "") + "\r" + (column ? `\x1b[${column}C` : "") + "\x1b[J" + before + line);
		});
	}

	hand(text) {
		this.typed += text;
		this.line = "";
		this.input.add(encoder.encode(text));
		this.set("running");
		this.step();
	}
}

// The runtime, loaded once a program's page opens.
let runtime = null;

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

// Shows the program's source, which the build highlighted, with the
// lines marked that differ from its pair's.
async function showSource(name) {
	try {
		const response = await fetch(`programs/${name}.html`);
		if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
		$("source").innerHTML = await response.text();
	} catch (e) {
		$("source").textContent = `The source of ${name} could not be loaded: ${e.message}`;
	}
}

// The compiled programs, each fetched and compiled once: "Run again"
// reuses it.
const modules = new Map();
function compiled(name) {
	if (!modules.has(name)) {
		const module = fetch(`programs/${name}.wasm`).then(async (response) => {
			if (!response.ok) throw new Error(`${name}.wasm: ${response.status} ${response.statusText}`);
			return WebAssembly.compile(await response.arrayBuffer());
		});
		// A failed fetch may be tried again.
		module.catch(() => modules.delete(name));
		modules.set(name, module);
	}
	return modules.get(name);
}

// A link to the page that opens the program and types `answers`.
function linkTo(name, answers) {
	const url = new URL(location.href);
	url.search = new URLSearchParams({ program: name, ...(answers ? { input: answers } : {}) }).toString();
	return url.href;
}

// Offers a link that holds the answers typed so far: copied to the
// clipboard, and shown to select where the clipboard is refused.
async function shareRun() {
	if (!current) return;
	const link = linkTo(current.name, current.typed + current.line);
	$("link").value = link;
	$("link").hidden = false;
	try {
		await navigator.clipboard.writeText(link);
		$("shared").textContent = "Link copied.";
	} catch {
		$("shared").textContent = "Copy the link from the box.";
		$("link").select();
	}
}

// What the terminal shows, standard error included, a line wrapped on the
// screen as one line.
function shownText(term) {
	const buffer = term.buffer.active;
	const lines = [];
	for (let y = 0; y < buffer.length; y++) {
		const line = buffer.getLine(y);
		const text = line.translateToString(true);
		if (line.isWrapped && lines.length) lines[lines.length - 1] += text;
		else lines.push(text);
	}
	while (lines.length && lines[lines.length - 1] === "") lines.pop();
	return lines.map((line) => line + "\n").join("");
}

async function copy(text, done) {
	try {
		await navigator.clipboard.writeText(text);
		$("shared").textContent = done;
	} catch {
		$("shared").textContent = "The browser refused the clipboard: save the transcript instead.";
	}
}

// Saves what the terminal shows as NAME.txt.
function save(term, name) {
	const url = URL.createObjectURL(new Blob([shownText(term)], { type: "text/plain" }));
	const a = document.createElement("a");
	a.href = url;
	a.download = `${name}.txt`;
	a.click();
	setTimeout(() => URL.revokeObjectURL(url), 1000);
}

async function start(term, name, answers = null) {
	term.reset();
	const session = new Session(term, name, null);
	current = session;
	// For whoever drives the page, its tests among them.
	$("terminal").session = session;
	session.set("starting", `Starting ${name}...`);
	try {
		session.module = await compiled(name);
		await runtime;
	} catch (e) {
		session.set("failed", `Could not start ${name}: ${e.message}`);
		return;
	}
	if (session !== current) return;
	session.set("running");
	term.focus();
	await session.step();
	// A link's answers, typed as if pasted; the rest is the person's.
	if (answers !== null) session.type(answers);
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

// The terminal takes the height that the window leaves it, so that the
// line being typed and the buttons below it stay in view: on a phone with
// its keyboard up, at 200% zoom, on a projector.
function fitToWindow(term, fit) {
	const box = $("terminal");
	const window_height = window.visualViewport?.height ?? window.innerHeight;
	// What comes above the terminal on the page, and below it beside the
	// source: the source, which may come below, scrolls on its own.
	const above = box.getBoundingClientRect().top + window.scrollY;
	const below = $("run").getBoundingClientRect().bottom - box.getBoundingClientRect().bottom;
	const line = term.options.fontSize * 1.2;
	box.style.height = `${Math.max(window_height - above - below, 6 * line)}px`;
	// Beside the terminal, the source ends where the terminal's column does.
	const source = $("source").querySelector("pre");
	if (source) {
		const beside = getComputedStyle($("panes")).display === "grid";
		const top = source.getBoundingClientRect().top + window.scrollY;
		source.style.maxHeight = beside ? `${Math.max(window_height - top - 16, 10 * line)}px` : "";
	}
	fit.fit();
	$("keys").scrollIntoView({ block: "nearest" });
}

async function open(name, answers) {
	$("choose").hidden = true;
	$("session").hidden = false;
	document.body.classList.add("program");
	// The terminal needs the room more than the list's introduction does.
	document.querySelector("header p").hidden = true;
	$("program").textContent = name;
	$("about").textContent = document.querySelector(`[data-program="${name}"] + .description`).textContent;
	document.title = `${name} - ${document.title}`;
	const source = showSource(name);
	// The program, the runtime and the terminal load at once; start() says
	// if the program or the runtime did not.
	compiled(name).catch(() => {});
	runtime = import("./runtime.js");
	runtime.catch(() => {});
	try {
		await Promise.all([
			load("link", "vendor/xterm.css"),
			load("script", "vendor/xterm.js"),
			load("script", "vendor/addon-fit.js"),
		]);
	} catch (e) {
		$("status").textContent = `Could not start ${name}: ${e.message}`;
		$("session").dataset.state = "failed";
		return;
	}
	const term = new Terminal({
		convertEol: true, // the programs end their lines with \n alone
		cursorBlink: true,
		screenReaderMode: true,
		scrollback: 100000,
		fontSize: savedFontSize(),
		theme: { background: "#1e1e1e", foreground: "#e8e8e8", red: "#ff8c8c" },
	});
	const fit = new FitAddon.FitAddon();
	term.loadAddon(fit);
	term.open($("terminal"));
	// For whoever drives the page, its tests among them: what the terminal
	// holds, which the screen shows only in part.
	$("terminal").xterm = term;
	const refit = () => fitToWindow(term, fit);
	refit();
	source.then(refit);
	window.addEventListener("resize", refit);
	window.visualViewport?.addEventListener("resize", refit);
	term.onWriteParsed(() => $("keys").scrollIntoView({ block: "nearest" }));
	// The text size, for projectors and for eyes, kept for the next visit.
	for (const [id, step] of [["smaller", -2], ["larger", 2]])
		$(id).addEventListener("click", () => {
			const size = Math.min(40, Math.max(10, term.options.fontSize + step));
			term.options.fontSize = size;
			try {
				localStorage.setItem("fontSize", String(size));
			} catch {
				// A browser that keeps nothing keeps the size for this visit.
			}
			refit();
		});
	// An answer may hold a tab, so the terminal keeps the Tab key; Esc
	// leaves the terminal for the buttons below it.
	term.attachCustomKeyEventHandler((e) => {
		// With text selected, Ctrl-C copies it, as most terminals on the
		// web do; without, it stops the program.
		if (e.ctrlKey && !e.altKey && e.key.toLowerCase() === "c" && term.hasSelection()) {
			if (e.type === "keydown") copy(term.getSelection(), "Selection copied.");
			return false;
		}
		if (e.key !== "Escape") return true;
		if (e.type === "keydown") ($("keys").hidden ? $("again") : $("eof")).focus();
		return false;
	});
	term.onData((data) => current && current.type(data));
	// In screen-reader mode the terminal takes text from key presses alone,
	// lest a key's text come twice; text that comes with no key press of its
	// own (from a phone's on-screen keyboard, or a character that a keyboard
	// has no key for) is taken here.
	// A key's text comes between its keydown and its keyup; a key held with
	// Ctrl, Alt or Meta types none.
	let pressed = false;
	term.textarea.addEventListener(
		"keydown",
		(e) => (pressed = e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey),
		true);
	term.textarea.addEventListener("keyup", () => (pressed = false), true);
	term.textarea.addEventListener("input", (e) => {
		if (e.inputType === "insertText" && e.data && !pressed && !e.isComposing && current) current.type(e.data);
		pressed = false;
	});
	$("eof").addEventListener("click", () => {
		current && current.type("\x04");
		term.focus();
	});
	$("stop").addEventListener("click", () => {
		current && current.type("\x03");
		term.focus();
	});
	$("again").addEventListener("click", () => start(term, name));
	$("share").addEventListener("click", shareRun);
	$("copy").addEventListener("click", () => copy(shownText(term), "Output copied."));
	$("save").addEventListener("click", () => save(term, name));
	start(term, name, answers);
}

const query = new URLSearchParams(location.search);
const name = query.get("program");
const known = [...document.querySelectorAll("[data-program]")].map((e) => e.dataset.program);
if (known.includes(name)) {
	open(name, query.get("input"));
} else if (name !== null) {
	$("unknown").hidden = false;
	$("unknown").textContent = `There is no program named "${name}" here. Choose one of these:`;
}
