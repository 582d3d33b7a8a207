// SPDX-License-Identifier: MIT
// The key to the marks of the sources, in words, each beside a sample that
// looks like it.

// The key for the programs shown, {name, other, pair}: the program, the
// other one shown beside it, and the pair of the first, as its source
// names it.
export function keyTo({ name, other, pair }) {
	const key = document.createElement("ul");
	key.className = "key";
	key.setAttribute("aria-label", "What the marks mean");
	const marks = [
		["ran", "\u25B8 12", "ran for this answer"],
		["waits", "\u25C0 waits here", "where the program waits"],
		["now", "\u25C0 this step", "the step shown"],
		...(pair ? [["differs", "shaded", other ? `differs between ${name} and ${other}` : `differs from ${pair}`]] : []),
	];
	key.replaceChildren(...marks.map(([kind, mark, meaning]) => {
		const item = document.createElement("li");
		const shown = document.createElement("span");
		shown.className = `sample ${kind}`;
		shown.textContent = mark;
		item.append(shown, ` ${meaning}`);
		return item;
	}));
	return key;
}
