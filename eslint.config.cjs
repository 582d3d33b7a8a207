// SPDX-License-Identifier: MIT
// What eslint checks in the project's JavaScript (.ci/lint runs it): its
// recommended rules and a few more that catch faults, with the globals of
// where each file runs. The page's own scripts run in the browser; the
// tests, the benchmark and the tracer's reader run under node, and those
// that drive a browser hand it functions that run in the page. A
// CommonJS file, so that node finds the packages it requires through
// NODE_PATH, in the folder that .ci/lint installs them into.
const js = require("@eslint/js");
const globals = require("globals");

// The browser's globals, less those named by common words (status, name,
// event, length, top...): a local of that name, forgotten, would read
// the window's own and pass unseen. The page reads them from window.
const words = new Set(["blur", "close", "closed", "confirm", "defaultStatus", "defaultstatus", "event", "external",
	"find", "focus", "frameElement", "frames", "history", "length", "locationbar", "menubar", "name", "onblur",
	"onerror", "onfocus", "onload", "onresize", "onunload", "open", "opener", "origin", "parent", "print", "screen",
	"scroll", "scrollbars", "self", "status", "statusbar", "stop", "toolbar", "top"]);
const browser = Object.fromEntries(Object.entries(globals.browser).filter(([name]) => !words.has(name)));
// What the page's vendor scripts (xterm.js and its fit addon) define.
const vendor = { Terminal: "readonly", FitAddon: "readonly" };

module.exports = [
	{ ignores: ["build*/**"] },
	js.configs.recommended,
	{
		rules: {
			// The terminal's line handling matches control characters.
			"no-control-regex": "off",
			"array-callback-return": "error",
			eqeqeq: ["error", "always", { null: "ignore" }],
			"no-constructor-return": "error",
			"no-self-compare": "error",
			"no-template-curly-in-string": "error",
			"no-throw-literal": "error",
			"no-unassigned-vars": "error",
			"no-unmodified-loop-condition": "error",
			"no-unreachable-loop": "error",
			"no-unused-expressions": "error",
			// A use before its declaration in the same scope throws.
			"no-use-before-define": ["error", { functions: false, classes: false, variables: false }],
			"no-useless-assignment": "error",
		},
	},
	{ files: ["page/**/*.js"], languageOptions: { sourceType: "module", globals: { ...browser, ...vendor } } },
	// The tracer's reader, which the page ships beside its own scripts.
	{ files: ["trace/reader/*.js"], languageOptions: { sourceType: "module", globals: browser } },
	{ files: ["page/start.js"], languageOptions: { sourceType: "script" } },
	{ files: ["**/*.mjs"], languageOptions: { globals: globals.node } },
	{
		files: ["tests/page/*.mjs", "tests/own/*.mjs", "tests/support/screen.mjs", "tests/forms/browser/*.mjs", "bench/web.mjs"],
		languageOptions: { globals: { ...globals.node, ...browser, ...vendor } },
	},
	{ files: ["eslint.config.cjs"], languageOptions: { sourceType: "commonjs", globals: globals.node } },
];
