// SPDX-License-Identifier: MIT
// The page's line mode (page/linemode.js) on its own: for a line being
// typed and what the terminal sends, the line after and what the terminal
// and the program are given, in order. The browsers' tests compare the
// same keys with Linux's own line mode (tests/page/lines.test.mjs).
import assert from "node:assert/strict";
import { test } from "node:test";
import { take } from "../../../page/linemode.js";

const start = { kind: "start" };
const echo = (text) => ({ kind: "echo", text });
const hand = (text) => ({ kind: "hand", text });
const erase = (text, joined = false) => ({ kind: "erase", text, joined });
const interrupt = { kind: "interrupt" };

// [what, line before, data, line after, deeds], typed as keys; `literal`
// where the data is a text typed as it stands (a link's answers).
const cases = [
	["the first key of a line notes where it begins", "", "ab", "ab", [start, echo("ab")]],
	["a key on a line begun echoes alone", "ab", "c", "abc", [echo("c")]],
	["Enter hands the line with its line end", "ab", "\r", "", [echo("\r\n"), hand("ab\n")]],
	["a line end is Enter too", "ab", "\n", "", [echo("\r\n"), hand("ab\n")]],
	["Enter on an empty line hands an empty line", "", "\r", "", [echo("\r\n"), hand("\n")]],
	["lines typed ahead at once are handed in turn", "", "7 2\r4\rx", "x",
		[start, echo("7 2\r\n"), hand("7 2\n"), start, echo("4\r\n"), hand("4\n"), start, echo("x")]],
	["Backspace takes the last character, and the line shows anew", "ab", "\x7f", "a", [erase("a")]],
	["Ctrl-H is Backspace", "ab", "\b", "a", [erase("a")]],
	["Backspace on an empty line does nothing", "", "\x7f\x7f", "", []],
	["Backspace erases the whole line, a key at a time", "ab", "\x7f\x7f\x7f", "", [erase("a"), erase("")]],
	["what was echoed comes before the line shown anew", "", "abc\x7fd", "abd", [start, echo("abc"), erase("ab"), echo("d")]],
	["a character outside the BMP is one key", "x", "\u{1F600}", "x\u{1F600}", [echo("\u{1F600}")]],
	["Backspace takes a character outside the BMP whole", "x\u{1F600}", "\x7f", "x", [erase("x")]],
	["Backspace takes a wide character", "\u4E2D\u6587", "\x7f", "\u4E2D", [erase("\u4E2D")]],
	["a combining mark is a key of its own, and Backspace takes it alone", "e\u0301", "\x7f", "e", [erase("e")]],
	["a line that begins with a combining mark is joined to the character before", "\u0301a", "\x7f", "\u0301", [erase("\u0301", true)]],
	["Ctrl-D on an empty line hands the end of the input", "", "\x04", "", [hand("")]],
	["Ctrl-D on a line hands it as it stands, and echoes nothing", "ab", "\x04", "", [hand("ab")]],
	["Ctrl-D twice on a line: the line, then the end of the input", "ab", "\x04\x04", "", [hand("ab"), hand("")]],
	["Ctrl-C interrupts, and no key after it is taken", "a", "b\x03c\r", "ab", [echo("b"), interrupt]],
	["Ctrl-U erases nothing: this line mode has no kill", "ab", "\x15", "ab", []],
	["Ctrl-W erases nothing: this line mode has no word erase", "ab cd", "\x17", "ab cd", []],
	["a tab is typed as it is", "", "\t", "\t", [start, echo("\t")]],
	["another control key is not typed", "a", "\x01\x1a", "a", []],
	["a key's escape sequence is not typed", "a", "\x1b[A", "a", []],
];

// The same, for a text typed as it stands.
const literal = [
	["a control character is typed, and shows as its caret", "", "a\x01\x1b", "a\x01\x1b", [start, echo("a^A^[")]],
	["a line shown anew shows its control characters as carets", "a\x01b", "\x7f", "a\x01", [erase("a^A")]],
	["an escape begins no sequence", "", "\x1b[A", "\x1b[A", [start, echo("^[[A")]],
	["Enter, Backspace, Ctrl-D and Ctrl-C do their work", "", "ab\x7f\r\x04\x03x", "",
		[start, echo("ab"), erase("a"), echo("\r\n"), hand("a\n"), hand(""), interrupt]],
];

for (const [what, line, data, after, deeds] of cases)
	test(what, () => assert.deepEqual(take(line, data), { line: after, deeds }));
for (const [what, line, data, after, deeds] of literal)
	test(`as it stands: ${what}`, () => assert.deepEqual(take(line, data, true), { line: after, deeds }));
