// SPDX-License-Identifier: MIT
// The reader of a watched program's record (trace/reader/record.js) on
// node, on records laid out by hand in a memory of their own: the reader
// finds each field by the name that the program's layout gives it, so any
// layout will do. Past the steps that the record keeps, what the program
// wrote is on none of them, and the page's sentences (page/watching.js)
// say that steps were not kept. A program that grows its memory before
// the first look, as one does that fills a std::vector, leaves the buffer
// of the memory at its start empty: the reader must read the names from
// the memory as it is then. A reader that spins for ever meets ctest's
// deadline.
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

// Where each part of the double lies, and each field: wasm32's sizes.
const structs = {
	Site: [12, { first_line: 0, last_line: 4, in_main: 8 }],
	Variable: [16, { name: 0, line: 4, first_site: 8, last_site: 12 }],
	Step: [16, { site: 0, kind: 2, case_site: 4, out: 8, err: 12 }],
	Change: [16, { step: 0, variable: 4, state: 6, text: 8, length: 12 }],
	Value: [164, { state: 0, length: 2, text: 4 }],
};
const grownRecord = {
	sites: 0, site_count: 4, variables: 8, variable_count: 12, taken: 16, skip_values: 20, steps: 24, steps_lost: 28,
	changes: 32, changes_lost: 36, last_site: 40, last_main_site: 44, out: 48, err: 52, ran: 56, value: 60, step: 224,
	change: 256, text: 288, lost_out: 1000, lost_err: 1004,
};
const kinds = ["reached", "true", "false", "case", "no case", "resumed"];
const states = ["not set in this pass", "not set", "set"];
const at = { layout: 1024, names: 2048, sites: 4096, variables: 4160, record: 8192 };

// A program of one site, in main, and one variable, `numbers`, that its
// one step set to `text`.
function grown(text) {
	const memory = new WebAssembly.Memory({ initial: 1 });
	const view = new DataView(memory.buffer);
	const bytes = new Uint8Array(memory.buffer);
	let free = at.names;
	const name = (word) => {
		const address = free;
		bytes.set(new TextEncoder().encode(`${word}\0`), address);
		free += word.length + 1;
		return address;
	};
	const entries = [["pointer", 4]];
	for (const [struct, [size, fields]] of Object.entries(structs)) {
		entries.push([struct, size]);
		for (const [field, offset] of Object.entries(fields)) entries.push([`${struct}.${field}`, offset]);
	}
	for (const [field, offset] of Object.entries(grownRecord)) entries.push([`Record.${field}`, offset]);
	kinds.forEach((word, number) => entries.push([`Kind.${word}`, number]));
	states.forEach((word, number) => entries.push([`State.${word}`, number]));
	entries.forEach(([word, value], i) => {
		view.setUint32(at.layout + 8 * i, name(word), true);
		view.setUint32(at.layout + 8 * i + 4, value, true);
	});
	view.setUint32(at.sites + 0, 3, true);
	view.setUint32(at.sites + 4, 3, true);
	view.setUint32(at.sites + 8, 1, true);
	view.setUint32(at.variables + 0, name("numbers"), true);
	view.setUint32(at.variables + 4, 3, true);
	const r = (field) => at.record + grownRecord[field];
	view.setUint32(r("sites"), at.sites, true);
	view.setUint32(r("site_count"), 1, true);
	view.setUint32(r("variables"), at.variables, true);
	view.setUint32(r("variable_count"), 1, true);
	view.setUint32(r("steps"), 1, true);
	view.setUint32(r("changes"), 1, true);
	view.setUint32(r("last_site"), 1, true);
	view.setUint32(r("last_main_site"), 1, true);
	bytes[r("ran")] = 1;
	const encoded = new TextEncoder().encode(text);
	bytes[r("value")] = 2;
	view.setUint16(r("value") + 2, encoded.length, true);
	bytes.set(encoded, r("value") + 4);
	bytes[r("change") + 6] = 2;
	view.setUint32(r("change") + 12, encoded.length, true);
	bytes.set(encoded, r("text"));
	return { memory, watch_record: { value: at.record }, watch_layout: { value: at.layout } };
}

test("the reader reads the record of a program that has grown its memory", () => {
	const exports = grown("size 1: {7}");
	const reader = recordOf(exports);
	exports.memory.grow(1);
	const seen = reader.take();
	assert.deepEqual(seen.variables.map((v) => v.name), ["numbers"]);
	assert.deepEqual(seen.steps.map((s) => [s.lines, s.kind, s.changes]), [
		[[3, 3], "reached", [{ variable: 0, state: "set", text: "size 1: {7}" }]],
	]);
	assert.deepEqual(seen.values, [{ name: "numbers", inScope: true, ahead: false, state: "set", text: "size 1: {7}" }]);
});
