// SPDX-License-Identifier: MIT
// The page's line handling, checked against Linux's: sequences of keys are
// typed at the page and, by the typist, at the native program on a Linux
// terminal in canonical mode with echo on. Each key is what a terminal
// sends: printable ASCII, UTF-8 characters of every width and length, tab,
// Backspace, Enter, Ctrl-D, Ctrl-C, and pastes of several lines. After a
// key that hands the program input, both wait until it waits again, or has
// ended.
//
// What the program wrote, to standard output and standard error, and how
// it ended must be the same. The screens must be the same wherever
// Linux's is right. Linux's echo takes back one column for each character
// that Backspace erases: over a character of another width, a tab it
// cannot place, a line that the terminal wrapped, or from a row just
// filled, where the cursor has not moved past the last character, its
// screen is wrong, and the page's shows the line as it stands. Such a
// line is named, and left out of the comparison; so is the line end that
// the page writes after ^C, where Linux leaves it to the shell.
//
// The sequences come from seeds, one after another for LINES_SECONDS
// seconds (20 by default), from the first that the commit gives: each run
// of a commit meets the same sequences, so that a failure is the commit's
// and not the run's. LINES_SEED=fresh starts from a random seed instead,
// for a longer search; LINES_SEED=N runs the one seed N. A failure prints
// its seed and its keys; the seed replays it. A failing sequence, once
// found and mended, is kept in kept.json, whose sequences run first.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { browserName, facts, linux, open, programPage } from "./page.mjs";

const readers = facts.programs.filter((p) => p.first_prompt).map((p) => p.name);

// A small, fast generator of numbers from 0 to 1, from a seed
// (Mulberry32).
function generator(seed) {
	let state = seed >>> 0;
	return () => {
		state = (state + 0x6d2b79f5) >>> 0;
		let t = state;
		t = Math.imul(t ^ (t >>> 15), t | 1);
		t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
		return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
	};
}

// What a sequence is made of, each with how often it comes: a key, or a
// few keys together.
const pick = (random, list) => list[Math.floor(random() * list.length)];
const kinds = [
	[30, (r) => [pick(r, "0123456789")]],
	[8, (r) => [pick(r, "abcxyzABC")]],
	[6, () => [" "]],
	[3, (r) => [pick(r, "+-.")]],
	[10, () => ["\r"]],
	[9, () => ["\x7f"]],
	[4, () => ["\t"]],
	[3, () => ["\x04"]],
	[1, () => ["\x03"]],
	[3, (r) => [pick(r, ["\u00e9", "\u00df", "\u20ac"])]], // one column, two or three bytes
	[3, (r) => [pick(r, ["\u6f22", "\u5b57", "\ud55c"])]], // two columns
	[3, (r) => pick(r, [["e", "\u0301"], ["\u0308"]])], // a combining mark, after a letter or alone
	[2, (r) => [pick(r, ["\u{1d400}", "\u{1f600}", "\u{20000}"])]], // outside the Basic Multilingual Plane: two UTF-16 units
	// A paste of a few lines.
	[2, (r) => [Array.from({ length: 2 + Math.floor(r() * 3) }, () => `${Math.floor(r() * 100)} ${pick(r, "abc")}\r`).join("")]],
	// A word that the terminal wraps, and some of it taken back.
	[2, (r) => {
		const typed = 60 + Math.floor(r() * 60);
		return [...Array(typed).fill("w"), ...Array(Math.floor(r() * typed)).fill("\x7f")];
	}],
];
const total = kinds.reduce((sum, [weight]) => sum + weight, 0);

// The program and keys of the sequence of `seed`.
function sequence(seed) {
	const random = generator(seed);
	const name = pick(random, readers);
	const keys = [];
	const length = 1 + Math.floor(random() * 30);
	while (keys.length < length) {
		let at = random() * total;
		const [, make] = kinds.find(([weight]) => (at -= weight) < 0);
		keys.push(...make(random));
	}
	return { name, keys };
}

// Whether typing `key` hands the program input or stops it.
const moves = (key) => /[\r\x04\x03]/.test(key);

// How a terminal of the tab's size shows `bytes`, and at each of `marks`
// (a count of bytes) where its cursor was then: its row, its column, the
// number of its logical line (lines that the terminal wrapped count once),
// that line's text, and whether the row is full, the cursor waiting past
// its last column for the next character to wrap.
function renderMarked(bytes, marks) {
	const page = document.getElementById("terminal").xterm;
	const term = new Terminal({ cols: page.cols, rows: page.rows, scrollback: 100000 });
	const write = (data) => new Promise((resolve) => term.write(data, resolve));
	const where = () => {
		const buffer = term.buffer.active;
		const row = buffer.baseY + buffer.cursorY;
		let line = -1;
		for (let y = 0; y <= row; y++) if (!buffer.getLine(y).isWrapped) line++;
		let first = row;
		while (first > 0 && buffer.getLine(first).isWrapped) first--;
		let text = "";
		for (let y = first; y <= row; y++) text += buffer.getLine(y).translateToString(y === row);
		return { row, column: buffer.cursorX, line, text, rows: row - first + 1, full: buffer.cursorX >= term.cols };
	};
	return (async () => {
		const data = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
		const at = [];
		let done = 0;
		for (const mark of marks) {
			if (mark > done) await write(data.subarray(done, mark));
			done = mark;
			at.push(where());
		}
		if (data.length > done) await write(data.subarray(done));
		term.dispose();
		return at;
	})();
}

// The logical lines where Linux's screen is wrong, each with why: the
// characters that each Backspace erased, and where the cursor stood before
// each was typed and before it was erased.
function wrongOnLinux(keys, at) {
	const wrong = new Map();
	let line = []; // the characters of the line being typed: {text, key}
	let erasing = false; // whether the key before erased a character
	keys.forEach((key, i) => {
		const note = (why) => wrong.has(at[i].line) || wrong.set(at[i].line, why);
		if (erasing && /^\p{Mn}/u.test(key))
			note("a combining mark typed after Backspace, which the terminal joins to the blank of Linux's echo");
		erasing = false;
		if (moves(key)) {
			line = [];
		} else if (key === "\x7f") {
			const gone = line.pop();
			if (!gone) return;
			erasing = true;
			const before = at[gone.key], now = at[i];
			// A terminal whose last column was just written keeps its cursor
			// on that column until the next character wraps, so Backspace
			// goes back from there: Linux's echo blanks the character before
			// the last, and leaves the last on the screen.
			if (now.full)
				note("Backspace on a full row, where the terminal's cursor still stands on the last character, which Linux's echo leaves");
			else if (before.row !== now.row)
				note("Backspace over a line that the terminal wrapped, which Linux's echo does not go back over");
			else if (gone.text === "\t") {
				if (!/^[\x20-\x7e\t]*$/.test(now.text))
					note("Backspace over a tab after a character that is not ASCII, which Linux's echo counts as one column");
			} else if (now.column !== before.column + 1)
				note("Backspace over a character that is not one column wide, which Linux's echo takes back as one");
		} else {
			for (const text of Array.from(key)) line.push({ text, key: i });
		}
	});
	return wrong;
}

// Types `keys` at `name` in `tab` (which shows the program waiting, or
// ended) and at the native program, and compares them.
async function compare(tab, name, keys) {
	const native = linux(name, keys);
	const typed = keys.slice(0, native.typed);
	for (const key of typed) {
		if (key.length > 1 && key.includes("\r")) await tab.paste(key);
		else await tab.input(key);
		if (key === "\x03") await tab.ended();
		else if (moves(key)) await tab.settled();
	}
	// The terminal takes in the echo of the last keys in its own time,
	// later still in a tab in the background, where timers wait.
	await tab.evaluate(() => document.getElementById("terminal").session.settled());
	const shown = await tab.screen();
	const written = await tab.evaluate(() => document.getElementById("terminal").session.runs[0].written());
	assert.equal(written.out, native.out.toString("utf8"), "what the program wrote to standard output");
	assert.equal(written.err, native.err.toString("utf8"), "what the program wrote to standard error");
	const status =
		native.exit !== null
			? `${name} ended: exit status ${native.exit}.`
			: native.signal === 2
			? `${name} ended: stopped by Ctrl-C.`
			: "";
	assert.equal(shown.status, status, "how the program ended");
	// The screens, but for the lines where Linux's is wrong.
	const linuxScreen = await tab.render(native.screen);
	const at = await tab.evaluate(renderMarked, native.screen.toString("base64"), native.marks);
	const wrong = wrongOnLinux(typed, at);
	const pageLines = [...shown.lines];
	// The page ends the line after ^C; Linux leaves that to the shell.
	if (native.signal === 2) assert.equal(pageLines.pop(), "", "the line after ^C");
	assert.equal(pageLines.length, linuxScreen.lines.length, `the screens' lines:\n${shown.text}\n---\n${linuxScreen.text}`);
	// Linux's echo erases a character with a blank, the page's leaves the
	// cell empty: the two look alike.
	const seen = (text) => text.replace(/\x01/g, " ").replace(/ +$/, "");
	pageLines.forEach((text, line) => {
		if (!wrong.has(line)) assert.equal(seen(text), seen(linuxScreen.lines[line]), `line ${line + 1} of the screen`);
	});
	assert.equal(shown.red, linuxScreen.red, "the text in red, standard error");
	return [...wrong.values()];
}

// Runs each sequence in its program's tab, which opens once; before each
// sequence but its first, the program is stopped if it waits, and run again.
async function check(sequences) {
	const tabs = new Map();
	const named = new Set();
	let count = 0;
	try {
		for (const { seed, name, keys } of sequences()) {
			try {
				if (process.env.LINES_TRACE) console.error("TRACE", seed, name, JSON.stringify(keys));
				let tab = tabs.get(name);
				if (!tab) tabs.set(name, (tab = await open(programPage(name))));
				else {
					// A tab in the background gets its timers late, or never.
					await tab.page.bringToFront();
					if ((await tab.settled()).state === "waiting") await tab.click("stop");
					await tab.ended();
					await tab.click("again");
				}
				await tab.settled();
				for (const why of await compare(tab, name, keys)) named.add(why);
			} catch (e) {
				const which = seed === null ? "a kept sequence" : `seed ${seed} (LINES_SEED=${seed} replays it)`;
				throw new Error(`${e.message}\n${which}: ${name}, keys ${JSON.stringify(keys)}`, { cause: e });
			}
			count++;
		}
	} finally {
		for (const tab of tabs.values()) await tab.close();
	}
	return { count, named };
}

test("the sequences kept from earlier failures type the same at the page as at a Linux terminal", async () => {
	const kept = JSON.parse(readFileSync(new URL("kept.json", import.meta.url), "utf8"));
	const { count } = await check(function* () {
		for (const { program, keys } of kept) yield { seed: null, name: program, keys };
	});
	assert.equal(count, kept.length);
});

// The first seed, and where it came from, as LINES_SEED says (above). The
// commit's is its short hash read as a number. Out of a git checkout
// (a source tarball), there is no commit: the seeds are fresh.
function firstSeed(given) {
	const fresh = () => ({ first: Math.floor(Math.random() * 2 ** 31), from: "fresh" });
	if (given === "fresh") return fresh();
	if (given !== undefined) {
		if (!/^\d+$/.test(given)) throw new Error(`LINES_SEED is "${given}": a seed (digits), or "fresh"`);
		return { first: Number(given), from: "LINES_SEED", one: true };
	}
	let commit;
	try {
		const here = fileURLToPath(new URL(".", import.meta.url));
		const options = { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] };
		commit = execFileSync("git", ["-C", here, "rev-parse", "HEAD"], options).slice(0, 7);
	} catch {
		return { ...fresh(), from: "fresh, with no git commit to take them from" };
	}
	return { first: parseInt(commit, 16), from: `commit ${commit}` };
}

test("sequences of keys type the same at the page as at a Linux terminal, wherever Linux's screen is right", async (t) => {
	const { first, from, one = false } = firstSeed(process.env.LINES_SEED);
	const seconds = Number(process.env.LINES_SECONDS ?? 20);
	const end = Date.now() + seconds * 1000;
	const { count, named } = await check(function* () {
		for (let seed = first; one ? seed === first : Date.now() < end; seed++) yield { seed, ...sequence(seed) };
	});
	t.diagnostic(`${browserName}: ${count} sequences, seeds ${first} to ${first + count - 1} (${from})`);
	for (const why of named) t.diagnostic(`left out where Linux's screen is wrong: ${why}`);
	assert.ok(count > 0);
});
