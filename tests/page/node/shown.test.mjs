// SPDX-License-Identifier: MIT
// What the page shows of a session (page/shown.js), on its own: how each
// message changes it, and what a link says of it and reads back. The
// browsers' tests click and press the keys that send these messages
// (tests/page/watch.test.mjs, links.test.mjs).
import assert from "node:assert/strict";
import { test } from "node:test";
import { answerOf, atOf, initial, parseAt, update } from "../../../page/shown.js";

const at = (answer, step) => ({ answer, step });

// [what, state before, message, state after]
const cases = [
	["the latest, from a step of an answer chosen", at(2, 3), { kind: "latest" }, initial],
	["an answer chosen", initial, { kind: "pick", answer: 2, latest: 5 }, at(2, null)],
	["the latest answer chosen follows the latest", at(2, null), { kind: "pick", answer: 5, latest: 5 }, initial],
	["an answer and one of its steps", initial, { kind: "pick", answer: 3, step: 6, latest: 5 }, at(3, 6)],
	["before the first answer", initial, { kind: "pick", answer: 0, latest: 5 }, at(0, null)],
	["Next from where it waits: the first step", at(2, null), { kind: "step", by: 1, count: 4 }, at(2, 0)],
	["Previous from where it waits: the last step", at(2, null), { kind: "step", by: -1, count: 4 }, at(2, 3)],
	["Next from a step", at(null, 1), { kind: "step", by: 1, count: 4 }, at(null, 2)],
	["Next from the last step: where it waits", at(2, 3), { kind: "step", by: 1, count: 4 }, at(2, null)],
	["Previous from the first step stays there", at(2, 0), { kind: "step", by: -1, count: 4 }, at(2, 0)],
	["a step past an answer's fewer steps: its last step's next", at(2, 9), { kind: "step", by: 1, count: 4 }, at(2, null)],
	["no steps to step through: nothing changes", at(2, null), { kind: "step", by: 1, count: 0 }, at(2, null)],
];

for (const [what, before, message, after] of cases) test(what, () => assert.deepEqual(update(before, message), after));

test("a message of no known kind is an error", () => assert.throws(() => update(initial, { kind: "jump" }), /jump/));

test("the answer shown: the one chosen, or the latest", () => {
	assert.equal(answerOf(initial, 4), 4);
	assert.equal(answerOf(at(2, null), 4), 2);
	assert.equal(answerOf(at(0, null), 4), 0);
	// Chosen in a run with more answers than this one has.
	assert.equal(answerOf(at(7, null), 4), 4);
});

// [state, the number of answers, what a link says]
const links = [
	[initial, 4, null],
	[at(2, null), 4, "2"],
	[at(2, 6), 4, "2.7"],
	[at(null, 0), 4, "4.1"],
	[at(0, null), 4, "0"],
];

test("what a link says is shown, and reads back", () => {
	for (const [state, latest, said] of links) {
		assert.equal(atOf(state, latest), said);
		// The page that the link opens picks what it says, and says it again.
		if (said !== null) assert.equal(atOf(update(initial, { kind: "pick", ...parseAt(said), latest }), latest), said);
	}
	assert.deepEqual(parseAt("3.7"), at(3, 6));
	assert.deepEqual(parseAt("3"), at(3, null));
	for (const refused of [null, "", "x", "3.", ".7", "3.7.1", "-1"]) assert.equal(parseAt(refused), null, refused);
});
