// SPDX-License-Identifier: MIT
// A terminal's usual line mode, on its own: what the keys typed do to the
// line being typed, and what the terminal and the program are given for
// them. What is typed is echoed; Backspace takes the line's last character
// away; Enter hands the line to the program; Ctrl-D hands over the line as
// it stands, which on an empty line is the end of the input; Ctrl-C stops
// the program. It holds no terminal, no page and no timer: the session
// (session.js) does what take() answers, in order.

// A key that the line mode shows as ^ and a letter: a control character
// that has no work of its own (ESC, NUL and their kin), in a text given to
// be typed as it stands.
export const caret = (key) => `^${String.fromCharCode(key.charCodeAt(0) ^ 0x40)}`;

// The line as the terminal shows it: each control character but the tab
// as its caret.
export const shown = (line) => line.replace(/[\0-\x08\x0a-\x1f]/g, caret);

// What `data` does to `line`: `data` is what the terminal sends for the
// keys typed, or, with `literal`, a text to type as it stands (a link's
// answers). Answers the line after them, and the deeds, in order:
//   {kind: "echo", text}: the terminal is given `text`. Echoes come in one
//     piece up to each key that does more, for a paste may be long.
//   {kind: "start"}: the line begins here, at its first character.
//   {kind: "hand", text}: the program is handed `text`: the line with its
//     line end (Enter), or as it stands (Ctrl-D).
//   {kind: "erase", text, joined}: the line lost its last character, and
//     the terminal shows it anew from where it begins, as `text`; `joined`,
//     when the line erased began with a combining mark, which went onto
//     the character before it.
//   {kind: "interrupt"}: Ctrl-C; no key after it is taken.
// The keys that send escape sequences (arrows, function keys) have no use
// in line mode, and other control characters are typed only as text.
export function take(line, data, literal = false) {
	const deeds = [];
	if (!literal && data.startsWith("\x1b")) return { line, deeds };
	let echo = "";
	const flush = () => {
		if (echo) deeds.push({ kind: "echo", text: echo });
		echo = "";
	};
	const add = (key, text) => {
		if (!line) {
			flush();
			deeds.push({ kind: "start" });
		}
		line += key;
		echo += text;
	};
	const hand = (text) => {
		flush();
		deeds.push({ kind: "hand", text });
		line = "";
	};
	// A character is a code point: one outside the BMP is one key, and a
	// combining mark is a key of its own.
	for (const key of data) {
		if (key === "\r" || key === "\n") {
			echo += "\r\n";
			hand(`${line}\n`);
		} else if (key === "\x7f" || key === "\b") {
			flush();
			if (!line) continue;
			const drawn = line;
			line = Array.from(drawn).slice(0, -1).join("");
			deeds.push({ kind: "erase", text: shown(line), joined: /^\p{M}/u.test(drawn) });
		} else if (key === "\x04") {
			hand(line);
		} else if (key === "\x03") {
			flush();
			deeds.push({ kind: "interrupt" });
			return { line, deeds };
		} else if (key >= " " || key === "\t") {
			add(key, key);
		} else if (literal) {
			add(key, caret(key));
		}
	}
	flush();
	return { line, deeds };
}
