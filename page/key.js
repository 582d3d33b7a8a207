// SPDX-License-Identifier: MIT
// The key to the marks of the sources (marks.js), in words, each beside a
// sample that looks like it.
import { marks } from "./marks.js";

// The key for the programs shown, {name, other, pair} (marks.js).
export function keyTo(programs) {
	const key = document.createElement("ul");
	key.className = "key";
	key.setAttribute("aria-label", "What the marks mean");
	key.replaceChildren(
		...marks.flatMap(({ name, sample, words }) => {
			const meaning = words(programs);
			if (meaning === null) return [];
			const item = document.createElement("li");
			const span = document.createElement("span");
			span.className = `sample ${name}`;
			span.textContent = sample;
			item.append(span, ` ${meaning}`);
			return [item];
		}));
	return key;
}
