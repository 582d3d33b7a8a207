// SPDX-License-Identifier: MIT
// The keys typed at the page's terminal, and the buttons that stand for
// keys, for the session that is current (session.js).
import { keepInView } from "./fitting.js";
import { tell } from "./sharing.js";
import { backTo } from "./terminal.js";

const $ = (id) => document.getElementById(id);

// The keys typed at `term`, and the buttons that stand for keys, for the
// session that `current()` answers.
export function typing(term, current) {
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
		if (copying) tell("Selection copied.");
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
