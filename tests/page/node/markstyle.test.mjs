// SPDX-License-Identifier: MIT
// Each mark of the sources (page/marks.js) has its style (page/style.css):
// a mark that the page sets, for its attribute on a line, and a mark in
// the key, for its sample there. A row without its style would mark
// nothing that shows. The browsers' tests judge how each mark looks
// (tests/page/marks.test.mjs).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { marks } from "../../../page/marks.js";

const style = readFileSync(new URL("../../../page/style.css", import.meta.url), "utf8");

for (const { name, built, sample } of marks)
	test(`the mark ${name} has its style`, () => {
		if (!built) assert.ok(style.includes(`[data-${name}]`), `style.css draws no line with data-${name}`);
		if (sample !== null) assert.ok(style.includes(`.key .${name}`), `style.css draws no sample .key .${name}`);
	});
