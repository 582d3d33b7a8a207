// SPDX-License-Identifier: MIT
// The page fitted to the window: the heights of the terminal and the
// sources, which keep the glance in view together after each answer (the
// line being typed, where the program waits, lines that ran and the
// values), and the glance brought back into view. style.css lays out the
// windows: wide, narrow, and narrow and short.
const $ = (id) => document.getElementById(id);

// The height of the window, less a phone's keyboard.
const windowHeight = () => window.visualViewport?.height ?? window.innerHeight;

// Whether the terminal and the sources stand side by side (style.css).
export const wide = () => getComputedStyle($("panes")).display === "grid";

// The part of the page that stays in view after each answer: from the
// terminal down to the last source's values, or, for two programs, the
// last source.
function glance() {
	const parts = [...$("sources").querySelectorAll("[data-program]")];
	const last = parts.at(-1);
	// Of the pair on a phone, the last part may show its name alone.
	const box = last?.querySelector("pre");
	const end = parts.length > 1 ? (box?.getClientRects().length ? box : last.querySelector("h3")) : last?.querySelector(".values") ?? box;
	return { top: $("terminal"), bottom: end ?? $("keys") };
}

// The sources' boxes that show: on a phone, the pair's one at a time
// (pair.js), the other's name below it or above.
const shownBoxes = () => [...$("sources").querySelectorAll("pre")].filter((pre) => pre.getClientRects().length);

// Gives the terminal and the sources the heights that keep the glance in
// view: on a phone with its keyboard up, at 200% zoom, on a projector.
//
// Side by side, each column is as high as the window below the bar, and
// the terminal and the sources take what their columns leave them. One
// above the other, the terminal and the sources share the window's height
// that the buttons and the values leave them; the bar above stays where
// there is room for it, and scrolls away where there is not.
export function fitToWindow(term, fit) {
	const box = $("terminal");
	const pres = [...$("sources").querySelectorAll("pre")];
	const height = windowHeight();
	const row = term.options.fontSize * 1.2;
	const padding = 8;
	if (wide()) {
		box.style.height = "";
		for (const pre of pres) pre.style.height = "";
		const top = $("panes").getBoundingClientRect().top + window.scrollY;
		document.documentElement.style.setProperty("--panes-height", `${Math.max(height - top - 8, 24 * row)}px`);
		fit.fit();
		return;
	}
	document.documentElement.style.removeProperty("--panes-height");
	// The sources one above the other, or side by side (two programs in a
	// window wide enough): each as high as the other.
	const shown = shownBoxes();
	const column = shown.length > 1 && shown[1].getBoundingClientRect().top >= shown[0].getBoundingClientRect().bottom ? shown : shown.slice(0, 1);
	// What the glance holds beside the terminal's and the sources' boxes.
	const { bottom } = glance();
	const boxes = box.offsetHeight + column.reduce((sum, pre) => sum + pre.offsetHeight, 0);
	const rest = bottom.getBoundingClientRect().bottom - box.getBoundingClientRect().top - boxes;
	const above = box.getBoundingClientRect().top + window.scrollY;
	const lines = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--code-size")) * 1.4;
	const full = 12 * row + padding;
	// Room for the bar above, a terminal of 12 rows and sources of 8 lines
	// each: the bar stays. Otherwise the glance takes the whole window.
	const roomy = height - above - rest >= full + column.length * 8 * lines;
	const room = Math.max(0, height - rest - (roomy ? above : 0));
	// The terminal keeps 12 rows, the calculator's menu and more, where
	// each source still shows 6 lines, the lines that decided an answer
	// with their folds; otherwise 40% of the room, and 3 rows at least (2
	// in a short window, or above two sources).
	const shared = !pres.length ? room : room - full >= column.length * 6 * lines ? full : room * 0.4;
	const short = window.matchMedia("(height <= 30rem)").matches;
	const rows = Math.max(short || column.length > 1 ? 2 : 3, Math.floor((shared - padding) / row));
	box.style.height = `${rows * row + padding}px`;
	// Each source shows at least a line and the one where the program
	// waits, with the row of its mark's words; two above each other in a
	// window that is not short, 8 lines, and the page scrolls. A box's
	// borders, padding and scroll bar take from its lines.
	const chrome = column.length
		? column[0].offsetHeight - column[0].clientHeight + parseFloat(getComputedStyle(column[0]).paddingTop) + parseFloat(getComputedStyle(column[0]).paddingBottom)
		: 0;
	const least = (column.length > 1 && !short ? 8 : 2.7) * lines + chrome;
	for (const pre of pres) pre.style.height = `${Math.max(least, (room - (rows * row + padding)) / column.length)}px`;
	fit.fit();
}

// Brings the glance into view, if it is not: the terminal's top and the
// end of the glance. Where the window cannot show both (a step's row of
// words wraps in a short window), the end of the glance at the window's
// foot, while the line being typed still shows above; otherwise the line
// being typed and the buttons below it.
export function keepInView() {
	const { top, bottom } = glance();
	const height = windowHeight();
	const first = top.getBoundingClientRect().top;
	const last = bottom.getBoundingClientRect().bottom;
	if (last - first > height + 1) {
		const typed = top.querySelector("textarea")?.getBoundingClientRect();
		if (typed && typed.top - (last - height) >= -1) window.scrollBy(0, last - height);
		else ($("keys").hidden ? $("done") : $("keys")).scrollIntoView({ block: "nearest" });
		return;
	}
	if (first < -1) window.scrollBy(0, first);
	else if (last > height + 1) window.scrollBy(0, last - height);
}
