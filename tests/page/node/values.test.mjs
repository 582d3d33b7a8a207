// SPDX-License-Identifier: MIT
// The values that the page shows at each step of an answer, and where it
// waits (page/watching.js's stepsOf() and valueOf()), on a small record
// made by hand: a variable's scope begins after its declaration, whose
// step sets it; the browsers' tests step through real programs
// (tests/page/watch.test.mjs).
import assert from "node:assert/strict";
import { test } from "node:test";
import { counted, stepsOf, valueOf } from "../../../page/watching.js";

// main, as the record gives it: `name` declared on line 1 (site 0), `x`
// on line 2 (site 1), then a block that declares `t` on line 3 (site 2)
// and ends with line 4 (site 3), and line 5 (site 4) past it.
const sites = [1, 2, 3, 4, 5].map((line) => ({ lines: [line, line], inMain: true }));
const variables = [
	{ name: "name", scope: [1, 4] },
	{ name: "x", scope: [2, 4] },
	{ name: "t", scope: [3, 3] },
];
const step = (site, changes = []) => ({ site, lines: sites[site].lines, kind: "reached", taken: null, changes });
const set = (variable, text) => ({ variable, state: "set", text });
const trace = {
	sites,
	variables,
	// The record notes t's end on the last step of its scope.
	steps: [step(0, [set(0, '"p"')]), step(1, [set(1, "3")]), step(2, [set(2, "1")]), step(3, [{ variable: 2, state: "not set in this pass", text: "" }]), step(4)],
};

// Each step: the values shown, and those that it changed.
const shown = stepsOf(trace, undefined).map((s) => ({ values: s.values.map(valueOf), changed: [...s.changed].map((i) => variables[i].name) }));

test("the step of a declaration shows the value that it set, changed; a variable declared later is not set yet", () => {
	assert.deepEqual(shown[0], { values: ['"p"', "not set yet", "not set yet"], changed: ["name"] });
	assert.deepEqual(shown[1], { values: ['"p"', "3", "not set yet"], changed: ["x"] });
});

test("a variable past its scope's end is not in scope, and its end is no change", () => {
	assert.deepEqual(shown[2], { values: ['"p"', "3", "1"], changed: ["t"] });
	assert.deepEqual(shown[3], { values: ['"p"', "3", "1"], changed: [] });
	assert.deepEqual(shown[4], { values: ['"p"', "3", "not in scope"], changed: [] });
});

test("where the program waits, a variable out of scope is not set yet before its declaration, not in scope past its end", () => {
	assert.equal(valueOf({ inScope: false, ahead: true, state: "not set in this pass", text: "" }), "not set yet");
	assert.equal(valueOf({ inScope: false, ahead: false, state: "set", text: "1" }), "not in scope");
	assert.equal(valueOf({ inScope: true, ahead: false, state: "not set", text: "" }), "not set");
});

test("counts agree in number", () => assert.deepEqual([0, 1, 2].map((n) => counted(n, "line")), ["0 lines", "1 line", "2 lines"]));
