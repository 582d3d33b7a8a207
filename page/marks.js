// SPDX-License-Identifier: MIT
// The marks on a source's lines, each once. A mark's name names its
// attribute on a line (data-NAME), which the page sets as the program runs
// (watching.js), and its sample's class in the key to the marks (key.js);
// style.css draws both by that name. `sample` is the sample's text, and
// `words` says in the key what the mark means, or null where the key leaves
// it out; they are told the programs shown, {name, other, pair}: the
// program, the other one shown beside it, and the pair of the first, as
// its source names it. A mark that the source's build sets (`built`, a
// <mark> line, source.py) is no attribute.
//
// A new mark is a row here and its style, and the view that sets it.
export const marks = [
	{ name: "ran", sample: "\u25B8 12", words: () => "ran for this answer" },
	{ name: "waits", sample: "\u25C0 waits here", words: () => "where the program waits" },
	{ name: "now", sample: "\u25C0 this step", words: () => "the step shown" },
	// Of the pair, a program's step at which it holds while the other
	// program steps on.
	{ name: "holds", sample: "\u25C0 holds", words: ({ other }) => (other ? "holds while the other program steps" : null) },
	// main's line whose call waits in another function: the note above
	// the source says so in words, and the key leaves it out.
	{ name: "calls", sample: null, words: () => null },
	// The line where the program stopped abnormally: the status says why,
	// in words, and the key leaves it out.
	{ name: "stopped", sample: null, words: () => null },
	{
		name: "differs",
		built: true,
		sample: "shaded",
		words: ({ name, other, pair }) => (!pair ? null : other ? `differs between ${name} and ${other}` : `differs from ${pair}`),
	},
];

// Puts the mark `name` on `line`, if there is a line: a name that is no
// mark's that the page sets is an error, not a mark that never shows.
export function mark(line, name) {
	if (!marks.some((row) => row.name === name && !row.built)) throw new Error(`no mark is named ${name}`);
	line?.setAttribute(`data-${name}`, "");
}

// Takes the marks that the page sets off each line of `element`.
export function unmark(element) {
	const names = marks.filter((row) => !row.built).map((row) => `data-${row.name}`);
	for (const line of element.querySelectorAll(names.map((name) => `[${name}]`).join(", "))) for (const name of names) line.removeAttribute(name);
}
