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

// A link made inside a course page's frame (`embed`) opens framed too.
export function linkTo(name, other, answers, at, embed = false) {
	const url = new URL(location.href);
	const run = new URLSearchParams({
		program: name,
		...(other ? { with: other } : {}),
		...(answers ? { input: answers } : {}),
		...(at ? { at } : {}),
	}).toString() + (embed ? "&embed" : "");
	url.search = fromDisk ? "" : run;
	url.hash = fromDisk ? run : "";
	return url.href;
}

// Whether `hash`, an address's part after its "#", asks for a run.
const asksInHash = (hash) => new URLSearchParams(hash.slice(1)).has("program");

// A reload keeps the run, as a link to it would: the link that `link()`
// answers, kept for the tab as the page goes, with the address that it
// was kept from.
const kept = "reloaded-run";
export function keepOnReload(link) {
	window.addEventListener("pagehide", () => {
		try {
			const run = link();
			if (run === null) sessionStorage.removeItem(kept);
			else sessionStorage.setItem(kept, JSON.stringify({ from: location.href, run }));
		} catch {
			// A browser that keeps nothing starts the program afresh.
		}
	});
}

// The link kept for this address, if the page is being reloaded; null
// otherwise.
function reloaded() {
	try {
		if (performance.getEntriesByType("navigation")[0]?.type !== "reload") return null;
		const { from, run } = JSON.parse(sessionStorage.getItem(kept) ?? "{}");
		return from === location.href ? new URL(run) : null;
	} catch {
		return null;
	}
}

// What the address asks for: {name, other, answers, at, embed}, each null
// or false where it asks for none. In its query, or after its "#"; on a
// reload, in the link that the page kept as it went.
export function asked() {
	const address = reloaded() ?? location;
	const query = new URLSearchParams(asksInHash(address.hash) ? address.hash.slice(1) : address.search);
	return { name: query.get("program"), other: query.get("with"), answers: query.get("input"), at: query.get("at"), embed: query.has("embed") };
}

// A run asked for after the "#" opens when that changes too, as on a click
// on a link to it from the page itself.
export function reloadOnRun() {
	window.addEventListener("hashchange", () => {
		if (asksInHash(location.hash)) location.reload();
	});
}
