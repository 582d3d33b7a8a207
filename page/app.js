// SPDX-License-Identifier: MIT
// The page's start: a choice of the programs, or the page of the program
// that the address asks for (program.js), beside its pair if asked.
//
// The list of programs loads nothing more: the terminal, the runtime, the
// program and its source load when a program's page opens.
//
// Opened from the disk, where browsers run no module and fetch no file,
// the page is a bundle of these modules (disk/page.js, which start.js
// loads), and each program's files come in a classic script of their own.
import { asked, reloadOnRun } from "./address.js";
import { open } from "./program.js";

reloadOnRun();
const { name, other, answers, at, embed } = asked();
const known = [...document.querySelectorAll("[data-program]")].map((e) => e.dataset.program);
if (known.includes(name) && (other === null || (known.includes(other) && other !== name))) {
	// Inside a course page's frame (?embed): the run and the source alone.
	if (embed) document.body.classList.add("embed");
	open(name, answers, other, at);
} else if (name !== null) {
	const missing = known.includes(name) ? other : name;
	const unknown = document.getElementById("unknown");
	unknown.hidden = false;
	unknown.textContent = `There is no program named "${missing}" here. Choose one of these:`;
}
