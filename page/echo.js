// SPDX-License-Identifier: MIT
// The line being typed as the terminal shows it (linemode.js's deeds):
// where it begins on the screen, and the line shown anew from there after
// Backspace. So the screen shows the line that the program will get,
// whatever the terminal wrapped, and whatever width a character took (a
// tab, a wide character, a combining mark).
export class Echo {
	// `drawing`: the session's Drawing of `term`.
	constructor(term, drawing) {
		this.term = term;
		this.drawing = drawing;
		this.start = null; // where the line begins on the screen: {row, column}
	}

	// Notes where the line begins, once the terminal has taken in all that
	// comes before it. Nothing waits for that: the terminal calls back in
	// order.
	begin() {
		this.drawing.queue(() => {
			this.term.write("", () => {
				const buffer = this.term.buffer.active;
				this.start = { row: buffer.baseY + buffer.cursorY, column: buffer.cursorX };
			});
		});
	}

	// Shows the line anew as `text` from where it begins, once the terminal
	// has taken in all before: `joined`, when the line as it was drawn began
	// with a combining mark.
	redraw(text, joined) {
		this.drawing.draw(() => {
			const buffer = this.term.buffer.active;
			const up = buffer.baseY + buffer.cursorY - this.start.row;
			// A combining mark that begins the line went onto the character
			// before it, the prompt's; the terminal joins a mark to a character
			// only right after printing it, so that character is printed again.
			let column = this.start.column, before = "";
			if (joined && column > 0) {
				const row = buffer.getLine(this.start.row);
				column--;
				if (row.getCell(column).getWidth() === 0 && column > 0) column--; // a wide character's right half
				before = Array.from(row.getCell(column).getChars())[0] ?? " ";
			}
			this.term.write(
				(up > 0 ? `\x1b[${up}A` : "") + "\r" + (column ? `\x1b[${column}C` : "") + "\x1b[J" + before + text);
		});
	}
}
