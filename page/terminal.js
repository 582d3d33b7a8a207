// SPDX-License-Identifier: MIT
// The page's terminal (xterm.js), in #terminal: its text size, kept from
// the last visit and changed with A+ and A-, and its rows, those that the
// window leaves it (fitting.js).
import { fitToWindow, keepInView, wide } from "./fitting.js";

const $ = (id) => document.getElementById(id);

function savedFontSize() {
	try {
		const size = Number(localStorage.getItem("fontSize"));
		if (size >= 10 && size <= 40) return size;
	} catch {
		// No storage: the default size.
	}
	return 16;
}

// The terminal, with its size: the text size kept from the last visit,
// and the rows that the window leaves it (fitToWindow()). refit() sizes it
// anew, with the glance brought into view; textSize(size) changes the
// text, and keeps the page where it is, so that A+ and A- stay in view.
export function terminal() {
	const term = new Terminal({
		convertEol: true, // the programs end their lines with \n alone
		cursorBlink: true,
		screenReaderMode: true,
		scrollback: 100000,
		// Decorations box what the step shown wrote (output.js).
		allowProposedApi: true,
		fontSize: savedFontSize(),
		theme: { background: "#1e1e1e", foreground: "#e8e8e8", red: "#ff8c8c" },
	});
	const fit = new FitAddon.FitAddon();
	term.loadAddon(fit);
	term.open($("terminal"));
	// The terminal's own live region would say what the program wrote
	// apart from, and after, what the page says of the answer: the page
	// says both in one sentence (view.js).
	$("terminal").querySelector(".live-region")?.setAttribute("aria-live", "off");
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
export const backTo = (term) => (e) => {
	if (e.detail > 0) term.focus();
};

// A+ and A-: the text size, one for the terminal and the source, for
// projectors and for eyes, kept for the next visit.
export function sizing(term, textSize) {
	const back = backTo(term);
	for (const [id, by] of [["smaller", -2], ["larger", 2]])
		$(id).addEventListener("click", (e) => {
			const size = Math.min(40, Math.max(10, term.options.fontSize + by));
			textSize(size);
			try {
				localStorage.setItem("fontSize", String(size));
			} catch {
				// A browser that keeps nothing keeps the size for this visit.
			}
			back(e);
		});
}
