// SPDX-License-Identifier: MIT
// The page's first script, a classic one, which browsers run from a server
// and from the disk alike. From a server, it starts the page's modules
// (app.js). From the disk, where browsers run no module and fetch no file,
// it starts their bundle (disk/page.js), which takes each program's files
// from a script of their own. Should that not load, it says how to serve
// the page instead.
const script = document.createElement("script");
if (location.protocol === "file:") {
	script.src = "disk/page.js";
	script.onerror = () => {
		const command = document.createElement("code");
		command.textContent = "python3 -m http.server --bind 127.0.0.1 8000";
		document.getElementById("notice").replaceChildren(
			"This browser does not run the page from the disk. In its folder, run ",
			command,
			" and open http://127.0.0.1:8000/ in the browser.");
	};
} else {
	script.type = "module";
	script.src = "app.js";
}
document.head.append(script);
