// SPDX-License-Identifier: MIT
// The transcript of a run: what the terminal shows, standard error marked,
// and how the program ended. It is saved (sharing.js), and printed in the
// terminal's place.
const $ = (id) => document.getElementById(id);

// What the terminal shows, standard error included and marked, a line
// wrapped on the screen as one line.
export function shownText(term) {
	const buffer = term.buffer.active;
	const lines = [];
	let text = "", red = false;
	// A line ends where the next row does not run on from it.
	const end = () => {
		if (red) text += "]";
		lines.push(text.replace(/ +$/, ""));
		text = "";
		red = false;
	};
	for (let y = 0; y < buffer.length; y++) {
		const line = buffer.getLine(y);
		if (y > 0 && !line.isWrapped) end();
		for (let x = 0; x < line.length; x++) {
			const cell = line.getCell(x);
			if (cell.getWidth() === 0) continue;
			const isRed = cell.isFgPalette() && cell.getFgColor() === 1 && cell.getChars() !== "";
			if (isRed !== red) text += isRed ? "[standard error: " : "]";
			red = isRed;
			text += cell.getChars() || " ";
		}
	}
	end();
	while (lines.length && lines[lines.length - 1] === "") lines.pop();
	return lines.map((line) => line + "\n").join("");
}

// It ends with how the program ended, or that it waits for an answer; a
// pair's two wait together.
function end() {
	if ($("status").textContent) return $("status").textContent;
	if ($("session").dataset.state !== "waiting") return "the program runs";
	return `${$("program").textContent} ${$("session").classList.contains("compare") ? "wait" : "waits"} for an answer.`;
}

export const transcript = (term) => `${shownText(term)}[${end()}]\n`;

// On paper, the transcript stands in the terminal's place, whose box shows
// only some of its rows (style.css).
export function printing(term) {
	window.addEventListener("beforeprint", () => ($("transcript").textContent = transcript(term)));
}
