// SPDX-License-Identifier: MIT
// The page's reader of a watched program's record (trace/reader/record.js)
// on node, with a double of the program: a memory that holds the layout,
// the tables and one answer's record, as record.hpp lays them out. A
// program that grows its memory before the first look, as one does that
// fills a std::vector, leaves the buffer of the memory at its start empty:
// the reader must read the names from the memory as it is then. A reader
// that spins for ever meets ctest's deadline.
import assert from "node:assert/strict";
import { test } from "node:test";
import { recordOf } from "../../../trace/reader/record.js";

// Where each part of the double lies, and each field: wasm32's sizes.
const structs = {
	Site: [12, { first_line: 0, last_line: 4, in_main: 8 }],
	Variable: [16, { name: 0, line: 4, first_site: 8, last_site: 12 }],
	Step: [16, { site: 0, kind: 2, case_site: 4, out: 8, err: 12 }],
	Change: [16, { step: 0, variable: 4, state: 6, text: 8, length: 12 }],
	Value: [164, { state: 0, length: 2, text: 4 }],
};
const record = {
	sites: 0, site_count: 4, variables: 8, variable_count: 12, taken: 16, skip_values: 20, steps: 24, steps_lost: 28,
	changes: 32, changes_lost: 36, last_site: 40, last_main_site: 44, out: 48, err: 52, ran: 56, value: 60, step: 224,
	change: 256, text: 288,
};
const kinds = ["reached", "true", "false", "case", "no case", "resumed"];
const states = ["not set in this pass", "not set", "set"];
const at = { layout: 1024, names: 2048, sites: 4096, variables: 4160, record: 8192 };

// A program of one site, in main, and one variable, `numbers`, that its
// one step set to `text`.
function program(text) {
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
	for (const [field, offset] of Object.entries(record)) entries.push([`Record.${field}`, offset]);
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
	const r = (field) => at.record + record[field];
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
	const exports = program("size 1: {7}");
	const reader = recordOf(exports);
	exports.memory.grow(1);
	const seen = reader.take();
	assert.deepEqual(seen.variables.map((v) => v.name), ["numbers"]);
	assert.deepEqual(seen.steps.map((s) => [s.lines, s.kind, s.changes]), [
		[[3, 3], "reached", [{ variable: 0, state: "set", text: "size 1: {7}" }]],
	]);
	assert.deepEqual(seen.values, [{ name: "numbers", inScope: true, state: "set", text: "size 1: {7}" }]);
});
