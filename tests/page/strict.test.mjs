// SPDX-License-Identifier: MIT
// The page's tests read strictly: a field renamed on one side, or a key
// that has no name, fails the test that uses it and names it, never reads
// as an empty value.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, linux, programPage, strict, visit } from "./page.mjs";

test("a field that a strict object does not have is an error that names it", () => {
	const shown = strict({ screen: "x", nested: { red: "" } }, "the answer");
	assert.equal(shown.screen, "x");
	assert.throws(() => shown.sceen, /the answer has no field "sceen"; it has screen, nested/);
	assert.throws(() => shown.nested.rd, /the answer\.nested has no field "rd"/);
});

test("the build's facts and the typist's answers are strict", () => {
	assert.throws(() => facts.program, /the build's facts has no field "program"/);
	assert.throws(() => linux("pay_advice", []).exit_code, /has no field "exit_code"/);
});

test("the page's terminal, as read, is strict, and a key without a name fails", () =>
	visit(programPage("proverb_reply"), async (tab) => {
		const shown = await tab.waiting();
		assert.throws(() => shown.sreen, /the page's terminal has no field "sreen"/);
		await assert.rejects(tab.press("Entr"), /no key is named "Entr"/);
	}));
