// SPDX-License-Identifier: MIT
// What a program's page loads beyond the list: the page's own scripts and
// style sheets, and each program's files, from the server or, opened from
// the disk, from a script of their own (disk.py).
import { fromDisk } from "./address.js";

// Loads a classic script or a style sheet of the page's own. Scripts run in
// the order asked for, each fetched at once.
export function load(tag, url) {
	return new Promise((resolve, reject) => {
		const element = document.createElement(tag);
		if (tag === "link") {
			element.rel = "stylesheet";
			element.href = url;
		} else {
			element.async = false;
			element.src = url;
		}
		element.onload = resolve;
		element.onerror = () => reject(new Error(`${url} did not load`));
		document.head.append(element);
	});
}

// The terminal (xterm.js), with its style and its addon that fits it to
// its box.
export const loadTerminal = () =>
	Promise.all([load("link", "vendor/xterm.css"), load("script", "vendor/xterm.js"), load("script", "vendor/addon-fit.js")]);

// A program's file, its source's part of the page ("html") or its
// WebAssembly ("wasm"), as text or as bytes: fetched from the server, or,
// from the disk, taken from the script that holds both (disk/NAME.js), which
// sets them in globalThis.pageFiles, the wasm in base64.
export async function fileOf(name, kind) {
	if (fromDisk) {
		if (!globalThis.pageFiles?.[name]) await load("script", `disk/${name}.js`);
		const text = globalThis.pageFiles[name][kind];
		return kind === "html" ? text : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
	}
	const response = await fetch(`programs/${name}.${kind}`);
	if (!response.ok) throw new Error(`${name}.${kind}: ${response.status} ${response.statusText}`);
	return kind === "html" ? response.text() : response.arrayBuffer();
}

// The compiled programs, each fetched and compiled once: "Run again"
// reuses it.
const modules = new Map();
export function compiled(name) {
	if (!modules.has(name)) {
		const module = fileOf(name, "wasm").then((bytes) => WebAssembly.compile(bytes));
		// A failed fetch may be tried again.
		module.catch(() => modules.delete(name));
		modules.set(name, module);
	}
	return modules.get(name);
}
