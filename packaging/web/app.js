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
import { run } from "./runtime.js";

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

class Session {
	constructor(term, name, module) {
		this.term = term;
		this.name = name;
		this.module = module;
		this.input = new Input();
		this.line = ""; // the line being typed
		this.shown = 0; // how much of what the program writes the terminal shows
		this.ended = false;
		this.queue = Promise.resolve();
		this.pending = false; // a run waits to start
	}

	// Runs the program on all that was handed over so far, and shows what it
	// wrote beyond what is shown: standard error in red. Lines handed over
	// while a run waits to start (typed ahead, or pasted) join that run.
	step() {
		if (this.pending) return this.queue;
		this.pending = true;
		this.queue = this.queue.then(async () => {
			this.pending = false;
			const fresh = [];
			let written = 0;
			const take = (error) => (bytes) => {
				const skip = Math.max(0, this.shown - written);
				written += bytes.length;
				if (skip < bytes.length) fresh.push([bytes.slice(skip), error]);
			};
			let status = null;
			try {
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
				if (error) this.term.write("\x1b[31m");
				this.term.write(bytes);
				if (error) this.term.write("\x1b[39m");
			}
			this.shown = Math.max(this.shown, written);
			// The terminal takes in what it is given a moment later: the
			// page says it waits, or has ended, once the terminal shows it.
			await new Promise((resolve) => this.term.write("", resolve));
			if (status !== null) this.end(`exit status ${status}`);
			else setState("waiting");
		});
		return this.queue;
	}

	end(how) {
		this.ended = true;
		setState("ended");
		$("status").textContent = `${this.name} ended: ${how}.`;
		$("again").hidden = false;
		$("keys").hidden = true;
		$("again").focus();
	}

	// Takes what the terminal sends for the keys typed. The keys that send
	// escape sequences (arrows, function keys) have no use in line mode.
	type(data) {
		if (this.ended || data.startsWith("\x1b")) return;
		for (const key of data) {
			if (key === "\r" || key === "\n") {
				this.term.write("\r\n");
				this.hand(this.line + "\n");
			} else if (key === "\x7f" || key === "\b") {
				if (this.line) {
					this.line = Array.from(this.line).slice(0, -1).join("");
					this.term.write("\b \b");
				}
			} else if (key === "\x04") {
				// Ctrl-D hands over the line as it stands; on an empty
				// line, that is the end of the input.
				this.hand(this.line);
			} else if (key === "\x03") {
				this.term.write("^C\r\n");
				this.end("stopped by Ctrl-C");
				return;
			} else if (key >= " " || key === "\t") {
				this.line += key;
				this.term.write(key);
			}
		}
	}

	hand(text) {
		this.line = "";
		this.input.add(encoder.encode(text));
		setState("running");
		this.step();
	}
}

// What the page is doing, for those who test it: "running" a program,
// "waiting" for a line, or "ended".
function setState(state) {
	$("session").dataset.state = state;
}

let session = null;

async function start(term, name) {
	term.reset();
	$("status").textContent = "";
	$("again").hidden = true;
	$("keys").hidden = false;
	setState("running");
	const response = await fetch(`programs/${name}.wasm`);
	if (!response.ok) throw new Error(`${name}.wasm: ${response.status} ${response.statusText}`);
	const module = await WebAssembly.compile(await response.arrayBuffer());
	session = new Session(term, name, module);
	term.focus();
	await session.step();
}

function open(name) {
	$("choose").hidden = true;
	$("session").hidden = false;
	$("program").textContent = name;
	document.title = `${name} - ${document.title}`;
	const term = new Terminal({
		convertEol: true, // the programs end their lines with \n alone
		cursorBlink: true,
		screenReaderMode: true,
		scrollback: 100000,
		fontSize: 16,
		theme: { background: "#1e1e1e", foreground: "#e8e8e8", red: "#ff8c8c" },
	});
	const fit = new FitAddon.FitAddon();
	term.loadAddon(fit);
	term.open($("terminal"));
	// For whoever drives the page, its tests among them: what the terminal
	// holds, which the screen shows only in part.
	$("terminal").xterm = term;
	fit.fit();
	window.addEventListener("resize", () => fit.fit());
	// An answer may hold a tab, so the terminal keeps the Tab key; Esc
	// leaves the terminal for the buttons below it.
	term.attachCustomKeyEventHandler((e) => {
		if (e.key !== "Escape") return true;
		if (e.type === "keydown") ($("keys").hidden ? $("again") : $("eof")).focus();
		return false;
	});
	term.onData((data) => session && session.type(data));
	// In screen-reader mode the terminal takes text from key presses alone,
	// lest a key's text come twice; text that comes with no key press of its
	// own (from a phone's on-screen keyboard, or a character that a keyboard
	// has no key for) is taken here.
	let pressed = false;
	term.textarea.addEventListener("keydown", (e) => (pressed = e.key.length === 1), true);
	term.textarea.addEventListener("input", (e) => {
		if (e.inputType === "insertText" && e.data && !pressed && !e.isComposing && session) session.type(e.data);
		pressed = false;
	});
	$("eof").addEventListener("click", () => {
		session && session.type("\x04");
		term.focus();
	});
	$("stop").addEventListener("click", () => {
		session && session.type("\x03");
		term.focus();
	});
	$("again").addEventListener("click", () => start(term, name));
	start(term, name).catch(failed);
}

function failed(e) {
	setState("failed");
	$("status").textContent = `The program could not be started: ${e.message}`;
}

const name = new URLSearchParams(location.search).get("program");
const known = [...document.querySelectorAll("[data-program]")].map((e) => e.dataset.program);
if (known.includes(name)) {
	open(name);
} else if (name !== null) {
	$("unknown").hidden = false;
	$("unknown").textContent = `There is no program named "${name}" here. Choose one of these:`;
}
