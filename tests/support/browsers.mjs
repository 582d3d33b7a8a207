// SPDX-License-Identifier: MIT
// What the browser tests' server (tests/forms/browser/server.mjs) and the
// benchmark (bench/web.mjs) share: the web page's folder served on
// 127.0.0.1, and headless browsers started with puppeteer-core.
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { extname, join, normalize } from "node:path";

const types = {
	".html": "text/html; charset=utf-8",
	".js": "text/javascript; charset=utf-8",
	".css": "text/css; charset=utf-8",
	".txt": "text/plain; charset=utf-8",
	".svg": "image/svg+xml",
	".wasm": "application/wasm",
};

// The file of `folder` that a URL's path names, or null for a path that
// leaves the folder or names no file.
function fileOf(folder, path) {
	const relative = normalize(decodeURIComponent(path)).replace(/^(\.\.(\/|$))+/, "");
	const full = join(folder, relative.endsWith("/") || relative === "" ? join(relative, "index.html") : relative);
	try {
		return full.startsWith(folder) && statSync(full).isFile() ? full : null;
	} catch {
		return null;
	}
}

// Serves `folder` at http://127.0.0.1:PORT/page/, on a port that the system
// picks. Any other request goes to `other(request, response)`. Resolves,
// once the server listens, to the page's address and a close() that ends
// the server.
export async function serve(folder, other = (request, response) => response.writeHead(404).end()) {
	const server = createServer((request, response) => {
		const url = new URL(request.url, "http://127.0.0.1");
		if (request.method !== "GET" || !url.pathname.startsWith("/page/")) return other(request, response);
		const file = fileOf(folder, url.pathname.slice("/page/".length));
		if (!file) return response.writeHead(404).end();
		response.writeHead(200, { "Content-Type": types[extname(file)] ?? "application/octet-stream" });
		createReadStream(file).pipe(response);
	});
	await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
	return { url: `http://127.0.0.1:${server.address().port}/page/`, close: () => server.close() };
}

// Starts a browser, "chrome" or "firefox", from `path`, headless, with the
// puppeteer-core of the node_modules folder `modules`; with `dark`, as on a
// system that prefers a dark theme; with `touch`, as on a touch screen,
// whose pointer is coarse and has no hover (Chromium takes that from the
// tab's viewport instead).
export async function launch(modules, name, path, { dark = false, touch = false } = {}) {
	const puppeteer = createRequire(join(modules, "/"))("puppeteer-core");
	// No connection leaves this machine (the flags that a closed network
	// wants). Chromium runs as root only without its sandbox, which it
	// keeps for any other user.
	const args =
		name === "chrome"
			? ["--disable-gpu", "--disable-quic", "--disable-background-networking", "--disable-component-update",
			   "--disable-sync", ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])]
			: [];
	if (dark && name === "chrome") args.push("--force-dark-mode");
	const extraPrefsFirefox = {
		...(dark ? { "layout.css.prefers-color-scheme.content-override": 0 } : {}),
		// A coarse pointer, with no hover.
		...(touch ? { "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1 } : {}),
	};
	// A call into the page that has not come back in a minute never will.
	return puppeteer.launch({ browser: name, executablePath: path, headless: true, args, extraPrefsFirefox, protocolTimeout: 60000 });
}
