// SPDX-License-Identifier: MIT
// The programs' sources in the page, each its part ([data-program]): the
// source with its values (source.py), its note of what ran, and what the
// step shown wrote; with the key to the marks above them.
import { keyTo } from "./key.js";
import { fileOf } from "./loading.js";

const $ = (id) => document.getElementById(id);

// A program's part of the page: its source and its values, fetched once.
async function sourceOf(name) {
	const part = document.createElement("section");
	part.className = "program";
	part.dataset.program = name;
	part.setAttribute("aria-label", `${name}: its source and its values`);
	try {
		part.innerHTML = await fileOf(name, "html");
		const trace = document.createElement("p");
		trace.className = "trace";
		// What the step shown wrote, while one is.
		const wrote = document.createElement("p");
		wrote.className = "wrote";
		wrote.dataset.wrote = "";
		wrote.hidden = true;
		// Hidden, it keeps a line's room where the sources stand beside
		// the terminal (style.css).
		wrote.textContent = "It wrote nothing.";
		// The source's name, and what ran, on one line where there is room.
		const head = document.createElement("div");
		head.className = "head";
		const heading = part.querySelector("h3");
		heading.replaceWith(head);
		head.append(heading, trace);
		head.after(wrote);
	} catch (e) {
		part.textContent = `The source of ${name} could not be loaded: ${e.message}`;
	}
	return part;
}

// The sources of `names`, in the page once fetched, with the key above.
// Framed, the links to the other program of a pair stay framed.
export async function sourcesOf(names) {
	const parts = await Promise.all(names.map(sourceOf));
	const [name, other] = names;
	$("sources").before(keyTo({ name, other, pair: parts[0].querySelector(".pair .other")?.textContent }));
	$("sources").replaceChildren(...parts);
	if (document.body.classList.contains("embed"))
		for (const link of $("sources").querySelectorAll(".pair a.other, .pair a.compare")) link.search += "&embed";
	return parts;
}

// "Jump to the differences" moves each source to its first line of code
// that differs, and neither the page nor its address.
export function jumping() {
	$("sources").addEventListener("click", (e) => {
		if (!e.target.closest(".jump")) return;
		e.preventDefault();
		for (const jump of $("sources").querySelectorAll(".jump")) {
			const line = document.getElementById(jump.hash.slice(1));
			const box = line?.closest("pre");
			if (box) box.scrollTop += line.getBoundingClientRect().top - box.getBoundingClientRect().top - box.clientHeight / 3;
		}
	});
}
