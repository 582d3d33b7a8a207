// SPDX-License-Identifier: MIT
// A program's terminal: each program opens by name and starts; the keys of
// a terminal's line mode (Enter, Backspace, Ctrl-D, Ctrl-C) do what they do
// on Linux, and the screen shows what a Linux terminal shows of the same
// typing (the typist); Run again, the keyboard alone, a screen reader.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, linux, program, programPage, visit } from "./page.mjs";

// The screen that a Linux terminal shows of `keys` typed at `name`,
// rendered in the tab's terminal's size.
async function linuxScreen(tab, name, keys) {
	return (await tab.render(linux(name, keys).screen)).text;
}

test("?program= opens each program and starts it: it shows its first prompt and waits, or, reading nothing, replies and ends", async () => {
	for (const p of facts.programs)
		await visit(programPage(p.name), async (tab) => {
			const shown = await tab.settled();
			assert.equal((await tab.screen()).text, await linuxScreen(tab, p.name, []), p.name);
			if (p.first_prompt) assert.equal(shown.state, "waiting", p.name);
			else assert.equal(shown.status, `${p.name} ended: exit status 0.`);
		});
});

test("Ctrl-D on an empty line ends the input: the program says so on standard error, in red, and ends with status 1", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await tab.press("Ctrl-D");
		await tab.ended();
		const shown = await tab.screen();
		const native = linux("proverb_reply", ["\x04"]);
		assert.equal(shown.text, (await tab.render(native.screen)).text);
		assert.equal(shown.red, native.err.toString().replace(/\n/g, ""));
		assert.notEqual(shown.red, "");
		assert.equal(shown.status, `proverb_reply ended: exit status ${native.exit}.`);
	}));

test("Backspace takes back the last character typed, but not the prompt", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await tab.press("Backspace");
		await tab.type("5");
		await tab.press("Backspace");
		await tab.type("9\n");
		await tab.ended();
		assert.equal((await tab.screen()).text, await linuxScreen(tab, "proverb_reply", ["\x7f", "5", "\x7f", "9", "\r"]));
	}));

// Linux's echo erases one column for each character: over a line that
// the terminal wrapped, a wide character or a combining mark, its screen is
// wrong. The page's must be what Linux shows of the line as it stands.
test("Backspace over a wrapped line, a tab, a wide character and a combining mark leaves the screen as the line that the program gets", async () => {
	const edits = [
		{ name: "grade_report", typed: `Maximilian${"x".repeat(150)}`, erased: 150, line: "Maximilian" },
		{ name: "proverb_reply", typed: "9\t\u6f22e\u0301", erased: 4, line: "9" },
	];
	for (const edit of edits)
		await visit(programPage(edit.name), async (tab) => {
			await tab.waiting();
			await tab.type(edit.typed);
			for (let i = 0; i < edit.erased; i++) await tab.press("Backspace");
			await tab.type("\n");
			await tab.settled();
			assert.equal((await tab.screen()).text, await linuxScreen(tab, edit.name, [edit.line, "\r"]), edit.name);
		});
});

// A terminal whose last column was just written keeps its cursor on that
// column, so Linux's echo of Backspace there blanks the character before
// the last. The page's must take back the last.
test("Backspace on a row just filled to its last column takes back the last character", () =>
	visit(programPage("grade_report"), async (tab) => {
		await tab.waiting();
		const cols = await tab.evaluate(() => document.getElementById("terminal").xterm.cols);
		const line = "w".repeat(cols - program("grade_report").first_prompt.length - 1);
		await tab.type(`${line}w`);
		await tab.press("Backspace");
		await tab.type("\n");
		await tab.settled();
		assert.equal((await tab.screen()).text, await linuxScreen(tab, "grade_report", [line, "\r"]));
	}));

test("Ctrl-C stops the program at once, and the page ends the line after the ^C", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		await tab.waiting();
		await tab.type("7");
		await tab.press("Ctrl-C");
		const shown = await tab.ended();
		assert.equal(shown.state, "stopped");
		assert.equal(shown.status, "calc_ladder ended: stopped by Ctrl-C.");
		const native = linux("calc_ladder", ["7", "\x03"]);
		assert.equal(native.signal, 2);
		// Linux leaves the cursor behind the ^C, for the shell to end the
		// line; the page ends it.
		assert.equal((await tab.screen()).text, `${(await tab.render(native.screen)).text}\n`);
	}));

test("Enter and Ctrl-C in one piece of input: the line goes to the program first, then the stop; nothing shows after the ^C", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		await tab.waiting();
		await tab.input("7\r\x03");
		await tab.ended();
		assert.equal((await tab.screen()).state, "stopped");
		const native = linux("calc_ladder", ["7\r", "\x03"]);
		assert.equal((await tab.screen()).text, `${(await tab.render(native.screen)).text}\n`);
	}));

// Ctrl-D is a key whose press types no text: text that comes after it
// with no key press of its own (a phone's keyboard, a character that the
// keyboard lacks) must still reach the program.
test("a character that comes without a key press of its own, after Ctrl-D, reaches the program", () =>
	visit(programPage("grade_report"), async (tab) => {
		await tab.waiting();
		await tab.type("a");
		await tab.press("Ctrl-D");
		await tab.settled();
		await tab.evaluate(() => {
			const textarea = document.getElementById("terminal").xterm.textarea;
			textarea.value = "\u6f22";
			textarea.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: "\u6f22" }));
		});
		await tab.type(" b c 1\n");
		await tab.ended();
		const keys = ["a", "\x04", "\u6f22", " ", "b", " ", "c", " ", "1", "\r"];
		assert.equal((await tab.screen()).text, await linuxScreen(tab, "grade_report", keys));
	}));

test("with text selected, Ctrl-C copies it and leaves the program running", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		await tab.waiting();
		await tab.evaluate(() => document.getElementById("terminal").xterm.selectAll());
		await tab.press("Ctrl-C");
		await tab.settled();
		assert.equal((await tab.screen()).state, "waiting");
	}));

test("Run again starts the program afresh, on a clear terminal", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		const prompt = program("proverb_reply").first_prompt;
		await tab.waiting(prompt);
		await tab.type("1\n");
		await tab.ended();
		await tab.click("again");
		await tab.waiting(prompt);
		await tab.type("9\n");
		const shown = await tab.ended();
		assert.equal(shown.status, "proverb_reply ended: exit status 0.");
		assert.equal((await tab.screen()).text, await linuxScreen(tab, "proverb_reply", ["9\r"]));
	}));

test("Esc leaves the terminal for the buttons below it, since Tab is typed", () =>
	visit(programPage("grade_report"), async (tab) => {
		await tab.waiting();
		await tab.press("Escape");
		assert.equal(await tab.evaluate(() => document.activeElement.id), "eof");
	}));

test("a screen reader reads the terminal's text: the prompt is there", () =>
	visit(programPage("grade_report"), async (tab) => {
		await tab.waiting();
		// A screen reader's text ends where the line's text does; the
		// terminal hands it over at most once a second.
		const prompt = program("grade_report").first_prompt.trimEnd();
		await tab.poll(
			"a screen reader to read the prompt",
			(prompt) => document.querySelector(".xterm-accessibility-tree")?.textContent.includes(prompt),
			prompt);
	}));

test("a screen reader hears the program's reply once, in one sentence with the trace of the answer", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await tab.poll("the source", () => document.querySelector(".program code") !== null);
		// Each text that a live region of the page takes, as it takes it.
		await tab.evaluate(() => {
			window.announced = [];
			const live = '[aria-live]:not([aria-live="off"]), [role="status"], [role="alert"], [role="log"]';
			new MutationObserver((records) => {
				for (const record of records) {
					const region = (record.target.nodeType === 1 ? record.target : record.target.parentElement)?.closest(live);
					if (region?.textContent) window.announced.push(region.textContent);
				}
			}).observe(document.body, { subtree: true, childList: true, characterData: true });
		});
		await tab.type("4\n");
		await tab.ended();
		const reply = "Very clever. Try again.";
		// The reply is said in one sentence with the trace.
		await tab.poll("the reply and the trace to be announced", (reply) =>
			window.announced.some((text) => text.includes(reply)) && window.announced.some((text) => text.startsWith("Answer 1:")), reply);
		const first = await tab.evaluate((reply) => window.announced.find((text) => text.includes(reply)), reply);
		assert.match(first, /^Answer 1: It wrote "Very clever\. Try again\.[^"]*"\. It ended\./);
		// The terminal hands a screen reader its text at most once a second:
		// a second time would come within two.
		await new Promise((resolve) => setTimeout(resolve, 2000));
		const announced = await tab.evaluate(() => window.announced);
		assert.equal(announced.filter((text) => text.includes(reply)).length, 1, JSON.stringify(announced));
	}));

test('"Save transcript" saves what the terminal shows, standard error too, as a text file named after the program', () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		await tab.press("Ctrl-D");
		await tab.ended();
		// The file's name and text, taken as the page hands them to the
		// browser.
		await tab.evaluate(() => {
			const make = URL.createObjectURL;
			URL.createObjectURL = (blob) => {
				blob.text().then((text) => (window.saved = { ...window.saved, text }));
				return make(blob);
			};
			HTMLAnchorElement.prototype.click = function () {
				window.saved = { ...window.saved, name: this.download };
			};
		});
		await tab.click("save");
		const saved = await tab.poll("the saved transcript", () => window.saved?.text !== undefined && window.saved);
		assert.equal(saved.name, "proverb_reply.txt");
		const native = linux("proverb_reply", ["\x04"]);
		const prompt = program("proverb_reply").first_prompt;
		assert.equal(
			saved.text,
			`${prompt}[standard error: ${native.err.toString().trimEnd()}]\n[proverb_reply ended: exit status 1.]\n`);
	}));

test("no cursor shows once the program has ended", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		// The terminal draws its rows a frame after it takes the text, so
		// the cursor may show a little after the program waits.
		await tab.poll("the cursor to show", () => document.querySelector("#terminal .xterm-cursor") !== null);
		await tab.type("9\n");
		await tab.ended();
		await tab.poll("the cursor to go", () => document.querySelector("#terminal .xterm-cursor") === null);
	}));

test("Ctrl-C with a selection says that it copied the selection", () =>
	visit(programPage("calc_ladder"), async (tab) => {
		await tab.waiting();
		await tab.evaluate(() => document.getElementById("terminal").xterm.selectAll());
		await tab.press("Ctrl-C");
		await tab.poll("the page to say so", () => document.getElementById("shared").textContent === "Selection copied.");
		assert.equal((await tab.screen()).state, "waiting");
	}));

test('"Restart" while the program runs starts it afresh', () =>
	visit(programPage("grade_report"), async (tab) => {
		await tab.waiting();
		await tab.type("Ann\n");
		await tab.waiting("Enter Lastname : ");
		await tab.click("restart");
		await tab.waiting();
		assert.equal((await tab.screen()).text, program("grade_report").first_prompt);
	}));

test("an answer typed while the program loads waits for it, as typing ahead does on Linux, and is the program's first", () =>
	visit(
		programPage("proverb_reply"),
		async (tab) => {
			await tab.until("the program to load", (s) => s.state === "starting");
			await tab.evaluate(() => document.getElementById("terminal").xterm.focus());
			await tab.type("4\n");
			tab.release();
			const shown = await tab.ended();
			const native = linux("proverb_reply", ["4\r"]);
			assert.equal(shown.status, `proverb_reply ended: exit status ${native.exit}.`);
			// The echo comes first, then all that the program writes.
			assert.equal((await tab.screen()).text, `4\n${native.out}`);
		},
		{ hold: "programs/proverb_reply.wasm" }));

test("a link whose answers hold ESC or NUL types them as given, as a Linux terminal shows them", () =>
	visit(`${programPage("proverb_reply")}&input=%1B9%0A`, async (tab) => {
		await tab.ended();
		const native = linux("proverb_reply", ["\x1b9\r"]);
		assert.equal((await tab.screen()).text, (await tab.render(native.screen)).text);
		assert.equal((await tab.screen()).status, `proverb_reply ended: exit status ${native.exit}.`);
	}));

test("a page that cannot load its terminal says so, and its session has failed", () =>
	visit(
		programPage("proverb_reply"),
		async (tab) => {
			const shown = await tab.poll("the page to give up", () => {
				const session = document.getElementById("session");
				return session.dataset.state === "failed" && document.getElementById("status").textContent;
			});
			assert.match(shown, /^Could not start proverb_reply: vendor\/xterm\.js did not load/);
			// The console says what could not load.
			assert.ok((await tab.logged()).length > 0);
		},
		{ refuse: "vendor/xterm.js" }));

test("on a touch screen the help under the terminal is short, leaving out the keys of a keyboard; with a mouse it names them", async () => {
	const help = (tab) => tab.evaluate(() => document.querySelector("#keys .help").innerText.trim());
	await visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		assert.match(await help(tab), /Ctrl-C copies .* Esc leaves the terminal\.$/);
	}, { viewport: { width: 390, height: 844, deviceScaleFactor: 3 } });
	await visit(programPage("proverb_reply"), async (tab) => {
		await tab.waiting();
		assert.ok(await tab.evaluate(() => matchMedia("(pointer: coarse) and (hover: none)").matches), "the browser does not take the window for a touch screen");
		assert.equal(await help(tab), "Type your answer after a question and press Enter.");
	}, { viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, touch: true });
});
