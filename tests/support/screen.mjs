// SPDX-License-Identifier: MIT
// What the tests that drive the page in a browser share: how they read its
// terminal, how they wait for it, and how they type at it. The browser
// form's server (tests/forms/browser/server.mjs) and the page's own tests
// (tests/page/page.mjs) both take them from here.

// The states in which a session is over, as the page's #session shows
// them (states.js).
export const over = new Set(["ended", "stopped", "failed"]);

// Reads a terminal in the page, run there by page.evaluate(): the page's
// own (`which` "page"), or one that a test made (`which` "rendered",
// window.rendered). Its lines from the first to the cursor's (or the
// cursor's alone, unless `all`), a line that runs on into the next joined
// to it; each cell as it was written, a cell that nothing wrote before a
// written one as "\x01", and none after the last; the text of its red
// cells, the colour of standard error; and what the page says of the
// session: its state and its status line.
export function readTerminal(which, all) {
	const term = which === "page" ? document.getElementById("terminal").xterm : window.rendered;
	// The page's terminal comes once its code has loaded.
	if (!term) return { lines: [], red: "", state: "loading", status: "" };
	const buffer = term.buffer.active;
	const last = buffer.baseY + buffer.cursorY;
	let first = 0;
	if (!all) for (first = last; first > 0 && buffer.getLine(first).isWrapped; first--);
	const lines = [];
	let red = "";
	for (let y = first; y <= last; y++) {
		const line = buffer.getLine(y);
		let text = "", gap = "";
		for (let x = 0; x < line.length; x++) {
			const cell = line.getCell(x);
			if (cell.getWidth() === 0) continue;
			const chars = cell.getChars();
			if (chars === "") {
				gap += "\x01";
				continue;
			}
			text += gap + chars;
			gap = "";
			if (cell.isFgPalette() && cell.getFgColor() === 1) red += chars;
		}
		if (line.isWrapped && lines.length) lines[lines.length - 1] += text;
		else lines.push(text);
	}
	return {
		lines,
		red,
		state: document.getElementById("session").dataset.state,
		status: document.getElementById("status").textContent,
	};
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `test` holds of what `read()` answers (readTerminal()'s,
// with its lines joined as `text`), and returns that; after thirty
// seconds, throws, saying `what` it waited for and what the page shows: a
// browser on a busy machine may stall for seconds, a page that hangs for
// good.
export async function until(read, what, test) {
	const end = Date.now() + 30000;
	for (;;) {
		const shown = await read();
		if (test(shown)) return shown;
		if (Date.now() > end) throw new Error(`waited in vain for ${what}; the page shows (state ${shown.state}):\n${shown.text}`);
		await sleep(5);
	}
}

// Types `text` at puppeteer's `page` key by key, as a person at a keyboard
// does: "\n" is Enter, "\t" is Tab.
export async function typeKeys(page, text) {
	for (const key of text) {
		if (key === "\n") await page.keyboard.press("Enter");
		else if (key === "\t") await page.keyboard.press("Tab");
		else await page.keyboard.type(key);
	}
}
