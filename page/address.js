// SPDX-License-Identifier: MIT
// The page's address, the one home of its form: what it asks for, and a
// link to a run. A link opens a program, beside `other` if given, types
// `answers`, and shows what `at` says: an answer, or an answer and one of
// its steps ("3.7", shown.js), where the latest is not. On a server, the
// run is in the link's query; on the disk, after its "#", which a file's
// address keeps wherever it is opened.
export const fromDisk = location.protocol === "file:";

// Browsers and servers refuse a link of about 64 KiB or more.
export const longestLink = 65535;

export function linkTo(name, other, answers, at) {
	const url = new URL(location.href);
	const run = new URLSearchParams({
		program: name,
		...(other ? { with: other } : {}),
		...(answers ? { input: answers } : {}),
		...(at ? { at } : {}),
	}).toString();
	url.search = fromDisk ? "" : run;
	url.hash = fromDisk ? run : "";
	return url.href;
}

// Whether `hash`, an address's part after its "#", asks for a run.
const asksInHash = (hash) => new URLSearchParams(hash.slice(1)).has("program");

// What the address asks for: {name, other, answers, at, embed}, each null
// or false where it asks for none. In its query, or after its "#".
export function asked() {
	const query = new URLSearchParams(asksInHash(location.hash) ? location.hash.slice(1) : location.search);
	return { name: query.get("program"), other: query.get("with"), answers: query.get("input"), at: query.get("at"), embed: query.has("embed") };
}

// A run asked for after the "#" opens when that changes too, as on a click
// on a link to it from the page itself.
export function reloadOnRun() {
	window.addEventListener("hashchange", () => {
		if (asksInHash(location.hash)) location.reload();
	});
}
