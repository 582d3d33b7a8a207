// SPDX-License-Identifier: MIT
// A page opened from the disk runs none of its module scripts, the page's
// own among them: browsers load modules and WebAssembly from a web server
// alone. This classic script still runs, and says how to serve the page.
if (location.protocol === "file:") {
	const notice = document.getElementById("notice");
	const command = document.createElement("code");
	command.textContent = "python3 -m http.server --bind 127.0.0.1 8000";
	notice.append(
		"This page runs its programs only from a web server, not from the disk. In its folder, run ",
		command,
		" and open http://127.0.0.1:8000/ in the browser.");
}
