// SPDX-License-Identifier: MIT
// Sharing a run: its output copied, its transcript saved, and a link to it
// (address.js), each then back to the terminal; and #shared, the line that
// says what they did, or why keys were refused.
import { longestLink } from "./address.js";
import { backTo } from "./terminal.js";
import { shownText, transcript } from "./transcript.js";

const $ = (id) => document.getElementById(id);

// What #shared says is written here alone: `text`, of the kind `kind`,
// which withdraw() takes back.
let told = null;
export function tell(text, kind = null) {
	$("shared").textContent = text;
	told = kind;
}

// Takes back what #shared says, if what it says last is of the kind
// `kind`.
export function withdraw(kind) {
	if (told === kind) tell("");
}

// `link()` answers the link to the run, or null while there is none.
export function sharing(term, names, link) {
	const back = backTo(term);
	const then = (work) => async (e) => {
		await work();
		back(e);
	};
	$("copy").addEventListener(
		"click",
		then(async () => {
			try {
				await navigator.clipboard.writeText(shownText(term));
				tell("Output copied.");
			} catch {
				tell("The browser refused the clipboard: save the transcript instead.");
			}
		}));
	$("save").addEventListener(
		"click",
		then(() => {
			const text = transcript(term);
			const url = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
			const a = document.createElement("a");
			a.href = url;
			a.download = `${names.join("-")}.txt`;
			a.click();
			setTimeout(() => URL.revokeObjectURL(url), 1000);
		}));
	// A link that holds the answers typed so far: copied to the clipboard,
	// and shown, to copy from where the clipboard is refused.
	$("share").addEventListener(
		"click",
		then(async () => {
			const shown = link();
			if (shown === null) return;
			if (shown.length > longestLink) {
				$("link").hidden = true;
				tell(`This run is too long for a link: ${Math.ceil(shown.length / 1024)} KiB, and browsers refuse one of 64 KiB or more. Save the transcript instead.`);
				return;
			}
			$("link").value = shown;
			$("link").hidden = false;
			try {
				await navigator.clipboard.writeText(shown);
				tell("Link copied.");
			} catch {
				tell("The browser refused the clipboard: copy the link from the box below.");
			}
		}));
}
