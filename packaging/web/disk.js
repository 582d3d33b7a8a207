// SPDX-License-Identifier: MIT
// A page opened from the disk runs none of its module scripts, the page's
// own among them: browsers load modules and WebAssembly from a web server
// alone. This classic script still runs, and says how to serve the page:
// at once, and again, in view, when a program is chosen.
if (location.protocol === "file:") {
	const notice = document.getElementById("notice");
	const say = (first) => {
		const command = document.createElement("code");
		command.textContent = "python3 -m http.server --bind 127.0.0.1 8000";
		notice.replaceChildren(
			first,
			"This page runs its programs only from a web server, not from the disk. In its folder, run ",
			command,
			" and open http://127.0.0.1:8000/ in the browser.");
	};
	say("");
	document.addEventListener("click", (e) => {
		const link = e.target.closest("a[data-program]");
		if (!link) return;
		e.preventDefault();
		say(`${link.dataset.program} cannot run here. `);
		notice.tabIndex = -1;
		notice.focus();
	});
}
