// SPDX-License-Identifier: MIT
// The reader of a watched program's record (trace/reader/record.js) on
// node, on records laid out by hand in a memory of their own: the reader
// finds each field by the name that the program's layout gives it, so any
// layout will do. Past the steps that the record keeps, what the program
// wrote is on none of them, and the page's sentences (page/watching.js)
// say that steps were not kept.
import assert from "node:assert/strict";
import { test } from "node:test";
import { recordOf } from "../../../trace/reader/record.js";
import { said } from "../../../page/watching.js";

// The layout: each struct's size and each field's offset, by name, and
// the number of each kind and state, by its word.
const layout = {
	Site: 12, "Site.first_line": 0, "Site.last_line": 4, "Site.in_main": 8,
	Variable: 16, "Variable.name": 0, "Variable.line": 4, "Variable.first_site": 8, "Variable.last_site": 12,
	Step: 16, "Step.site": 0, "Step.kind": 2, "Step.case_site": 4, "Step.out": 8, "Step.err": 12,
	Change: 16, "Change.step": 0, "Change.variable": 4, "Change.state": 6, "Change.text": 8, "Change.length": 12,
	Value: 8, "Value.state": 0, "Value.length": 2, "Value.text": 4,
	"Record.sites": 0, "Record.site_count": 4, "Record.variables": 8, "Record.variable_count": 12,
	"Record.taken": 16, "Record.skip_values": 20, "Record.steps": 24, "Record.steps_lost": 28,
	"Record.lost_out": 32, "Record.lost_err": 36, "Record.changes": 40, "Record.changes_lost": 44,
	"Record.last_site": 48, "Record.last_main_site": 52, "Record.out": 56, "Record.err": 60,
	"Record.ran": 64, "Record.value": 72, "Record.step": 72, "Record.change": 200, "Record.text": 216,
	"Kind.reached": 0, "Kind.true": 1, "Kind.false": 2, "Kind.case": 3, "Kind.no case": 4, "Kind.resumed": 5,
	"State.not set in this pass": 0, "State.not set": 1, "State.set": 2,
	pointer: 4,
};
const RECORD = 0x1000, SITES = 0x2000, LAYOUT = 0x3000, NAMES = 0x4000;

// A program's exports, with a record of one answer: `wrote[k]`, the bytes
// of standard output written before step k, of a line 5 each; then the
// steps not kept, `lost` of them, past `lostOut`, to `out` in all.
function program({ wrote, lost = 0, lostOut = 0, out }) {
	const memory = new WebAssembly.Memory({ initial: 1 });
	const view = new DataView(memory.buffer);
	const bytes = new Uint8Array(memory.buffer);
	let names = NAMES, entry = LAYOUT;
	for (const [name, value] of Object.entries(layout)) {
		view.setUint32(entry, names, true);
		view.setUint32(entry + 4, value, true);
		entry += 8;
		bytes.set(new TextEncoder().encode(`${name}\0`), names);
		names += name.length + 1;
	}
	const field = (name, value) => view.setUint32(RECORD + layout[`Record.${name}`], value, true);
	view.setUint32(SITES, 5, true);
	view.setUint32(SITES + 4, 5, true);
	view.setUint32(SITES + 8, 1, true);
	field("sites", SITES);
	field("site_count", 1);
	field("steps", wrote.length);
	wrote.forEach((before, k) => view.setUint32(RECORD + layout["Record.step"] + k * layout.Step + layout["Step.out"], before, true));
	field("steps_lost", lost);
	field("lost_out", lostOut);
	field("out", out);
	field("last_site", 1);
	field("last_main_site", 1);
	bytes[RECORD + layout["Record.ran"]] = 1;
	return { memory, watch_record: { value: RECORD }, watch_layout: { value: LAYOUT } };
}

test("each step wrote up to the next, and the last one to what was written in all", () => {
	const seen = recordOf(program({ wrote: [0, 3], out: 9 })).take();
	assert.deepEqual(seen.steps.map((s) => s.out), [[0, 3], [3, 9]]);
	assert.equal(seen.more, 0);
	assert.equal(seen.lost, null);
});

test("past the steps kept, the last one kept wrote up to the first one lost, and the rest is on no step", () => {
	const seen = recordOf(program({ wrote: [0, 3], lost: 7, lostOut: 5, out: 9 })).take();
	assert.deepEqual(seen.steps.map((s) => s.out), [[0, 3], [3, 5]]);
	assert.equal(seen.more, 7);
	assert.deepEqual(seen.lost, { out: [5, 9], err: [0, 0] });
});

test("the page's sentences say that steps past the first ones were not kept", () => {
	const view = { lines: new Map([[5, { textContent: "n++;" }]]) };
	const seen = recordOf(program({ wrote: [0, 3], lost: 7, lostOut: 5, out: 9 })).take();
	const step = { ...seen.steps[1], number: 2, values: [], changed: new Set() };
	assert.equal(said(view, seen, "Answer 1", step, []), "Step 2 of the first 2 of 9: line 5 (n++;).");
	assert.match(said(view, seen, "Answer 1", null, []), /Only its first 2 steps are kept: the 7 after them, and what they wrote, are on no step\.$/);
	const whole = recordOf(program({ wrote: [0, 3], out: 9 })).take();
	assert.equal(said(view, whole, "Answer 1", { ...whole.steps[1], number: 2, values: [], changed: new Set() }, []),
		"Step 2 of 2: line 5 (n++;).");
});
