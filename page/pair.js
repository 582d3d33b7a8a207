// SPDX-License-Identifier: MIT
// What the pair's page alone loads: the alignment of its steps (align.js),
// its layout (pair.css), and, on a phone's narrow screen, its two sources
// one at a time, a tap apart. Each file's name, its own box's title, is a
// button that shows its box, and the other's name stands below it or
// above.
export { align, sameLines } from "./align.js";

// The pair's own layout (pair.css), which the page awaits before it fits
// itself to the window.
export const styled = new Promise((resolve, reject) => {
	const link = document.createElement("link");
	link.rel = "stylesheet";
	link.href = "pair.css";
	link.onload = resolve;
	link.onerror = () => reject(new Error("pair.css did not load"));
	document.head.append(link);
});

// Makes each name of `parts` (the sources' parts, sources.js) a button
// that shows its part, the first at first; `opened(part)` fits the page
// to the part now shown.
export function oneAtATime(parts, opened) {
	const open = (part) => {
		for (const p of parts) p.toggleAttribute("data-open", p === part);
		opened(part);
	};
	for (const part of parts) {
		const name = part.querySelector("h3");
		const button = document.createElement("button");
		button.type = "button";
		button.append(...name.childNodes);
		name.append(button);
		button.addEventListener("click", () => open(part));
	}
	parts[0]?.toggleAttribute("data-open", true);
}
