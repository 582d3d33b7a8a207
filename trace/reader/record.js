// SPDX-License-Identifier: MIT
// Reads the record that a program built from a watched copy of its source
// (watch.py) keeps in its memory (trace/runtime/record.hpp): the layout, as
// the program itself gives it, the tables of its sites and of main's
// variables, and at each look the steps of one answer, their changes, and
// the values of main's variables where the program waits. The page's
// runner (runtime.js) looks at each read of standard input and at the end,
// and, should the program stop abnormally, asks why (stopCause()).

// The layout of a watched program's record, as the program itself gives
// it (watch_layout in record.hpp): each field's offset and each struct's
// size, by name, and the word for each kind of step and each state of a
// value, by its number ("Kind.WORD" and "State.WORD"). Each entry of the
// table is a pointer to its name and a number: 8 bytes in wasm32, which the
// entry "pointer" confirms. text() reads a name anew from the memory as it
// is then: a program that grows its memory leaves the old buffer empty.
function layoutOf(memory, at) {
	const view = new DataView(memory.buffer);
	const text = (address) => {
		const bytes = new Uint8Array(memory.buffer);
		let end = address;
		while (end < bytes.length && bytes[end] !== 0) end++;
		return new TextDecoder().decode(bytes.subarray(address, end));
	};
	const fields = new Map();
	for (let entry = at; view.getUint32(entry, true) !== 0; entry += 8)
		fields.set(text(view.getUint32(entry, true)), view.getUint32(entry + 4, true));
	const layout = (name) => {
		if (!fields.has(name)) throw new Error(`the program's record has no ${name}`);
		return fields.get(name);
	};
	if (layout("pointer") !== 4) throw new Error(`the program's pointers are ${layout("pointer")} bytes, not 4`);
	const words = (prefix) =>
		new Map([...fields].filter(([name]) => name.startsWith(prefix)).map(([name, number]) => [number, name.slice(prefix.length)]));
	return { layout, text, kinds: words("Kind."), states: words("State.") };
}

// The record's tables that do not change as the program runs: its sites,
// each with its lines and whether it is main's, and main's variables, each
// with its name and the sites where it is in scope.
function tablesOf(memory, at, { layout, text }) {
	const view = new DataView(memory.buffer);
	const u32 = (address) => view.getUint32(address, true);
	const field = (name) => at + layout(`Record.${name}`);
	const sites = [];
	for (let i = 0, base = u32(field("sites")); i < u32(field("site_count")); i++, base += layout("Site"))
		sites.push({
			lines: [u32(base + layout("Site.first_line")), u32(base + layout("Site.last_line"))],
			inMain: u32(base + layout("Site.in_main")) !== 0,
		});
	const variables = [];
	for (let i = 0, base = u32(field("variables")); i < u32(field("variable_count")); i++, base += layout("Variable"))
		variables.push({
			name: text(u32(base + layout("Variable.name"))),
			scope: [u32(base + layout("Variable.first_site")), u32(base + layout("Variable.last_site"))],
		});
	return { sites, variables };
}

// Tells the program to begin the next answer's record.
function startNext(memory, at, { layout }) {
	new DataView(memory.buffer).setUint32(at + layout("Record.taken"), 1, true);
}

// Tells the program whether to read no values until told otherwise: the
// reader takes none of the records to come (record.hpp).
function skipValues(memory, at, { layout }, on) {
	new DataView(memory.buffer).setUint32(at + layout("Record.skip_values"), on ? 1 : 0, true);
}

// What a watched program recorded since the last look: one answer's steps
// in order, and what it leaves for the next. Each step has its lines
// ([first, last]), its kind (the program's word for it), the case label's
// line it jumped to (a "case"), the output that it wrote ([begin, end) of
// standard output and of standard error, counted from the run's start)
// and the variables that it changed, each state the program's word too.
// Then: how many steps and changes ran past the record's limits, and what
// the steps not kept wrote ([begin, end) of each stream, or null); the lines
// that ran; the line where the program waits, and the line of main where
// it is then; and each variable's value now, whether it is in scope there
// or its scope lies ahead, and the sites where it is in scope. Tells the
// program to begin the next answer's record.
function look(memory, at, known, { sites, variables }) {
	const { layout } = known;
	const view = new DataView(memory.buffer);
	const bytes = new Uint8Array(memory.buffer);
	const u32 = (address) => view.getUint32(address, true);
	const u16 = (address) => view.getUint16(address, true);
	const field = (name) => at + layout(`Record.${name}`);
	const decoder = new TextDecoder();
	const textAt = (address, length) => decoder.decode(bytes.subarray(address, address + length));
	const stepCount = u32(field("steps")), changeCount = u32(field("changes"));
	const totals = { out: u32(field("out")), err: u32(field("err")) };
	// Past the steps kept, what the program wrote is on none of them: the
	// last one kept wrote up to the first one lost.
	const more = u32(field("steps_lost"));
	const cut = more ? { out: u32(field("lost_out")), err: u32(field("lost_err")) } : totals;
	const steps = [];
	for (let s = 0, base = field("step"); s < stepCount; s++, base += layout("Step")) {
		const site = u16(base + layout("Step.site"));
		const number = bytes[base + layout("Step.kind")];
		const kind = known.kinds.get(number);
		steps.push({
			site,
			lines: sites[site].lines,
			kind,
			taken: number === layout("Kind.case") ? sites[u16(base + layout("Step.case_site"))].lines[0] : null,
			out: [u32(base + layout("Step.out")), cut.out],
			err: [u32(base + layout("Step.err")), cut.err],
			changes: [],
		});
		if (s > 0) {
			steps[s - 1].out[1] = steps[s].out[0];
			steps[s - 1].err[1] = steps[s].err[0];
		}
	}
	for (let c = 0, base = field("change"); c < changeCount; c++, base += layout("Change")) {
		const step = u32(base + layout("Change.step"));
		steps[step].changes.push({
			variable: u16(base + layout("Change.variable")),
			state: known.states.get(bytes[base + layout("Change.state")]),
			text: textAt(field("text") + u32(base + layout("Change.text")), u32(base + layout("Change.length"))),
		});
	}
	const ran = new Set();
	sites.forEach((site, i) => {
		if (bytes[field("ran") + i]) for (let line = site.lines[0]; line <= site.lines[1]; line++) ran.add(line);
	});
	const last = u32(field("last_site")), lastInMain = u32(field("last_main_site"));
	const values = variables.map((variable, i) => {
		const base = field("value") + i * layout("Value");
		const inScope = lastInMain > 0 && variable.scope[0] <= lastInMain - 1 && lastInMain - 1 <= variable.scope[1];
		return {
			name: variable.name,
			inScope,
			// Out of scope before its declaration, which has not run yet.
			ahead: lastInMain === 0 || lastInMain - 1 < variable.scope[0],
			state: known.states.get(bytes[base + layout("Value.state")]),
			text: textAt(base + layout("Value.text"), u16(base + layout("Value.length"))),
		};
	});
	startNext(memory, at, known);
	return {
		steps,
		more,
		lost: more ? { out: [cut.out, totals.out], err: [cut.err, totals.err] } : null,
		changesLost: u32(field("changes_lost")),
		ran,
		waits: last ? sites[last - 1].lines[0] : null,
		waitsInMain: lastInMain ? sites[lastInMain - 1].lines[0] : null,
		values,
		variables,
		sites,
	};
}

// The record of a program's instance, through the two names that it
// exports (trace/watch.cmake), or null for a program built from no watched
// copy. take() answers what the program recorded since the last look
// (look()); drop() only tells the program to begin the next answer's
// record; skipValues(on) tells it whether to read no values until told
// otherwise.
export function recordOf(exports) {
	if (!exports.watch_record || !exports.watch_layout) return null;
	const memory = exports.memory, at = exports.watch_record.value;
	const known = layoutOf(memory, exports.watch_layout.value);
	// The tables, once the program has begun, and set them.
	let tables = null;
	return {
		take: () => look(memory, at, known, (tables ??= tablesOf(memory, at, known))),
		drop: () => startNext(memory, at, known),
		skipValues: (on) => skipValues(memory, at, known, on),
	};
}

// Why a watched program stopped abnormally, as its runtime noted before it
// trapped (trace/runtime/stops.cpp's watch_stop): "abort", "assertion" or
// "exception"; or null, where it noted nothing, or is no watched program.
export function stopCause(exports) {
	if (!exports.watch_stop || !exports.memory) return null;
	const view = new DataView(exports.memory.buffer);
	const at = view.getUint32(exports.watch_stop.value, true);
	if (!at) return null;
	const bytes = new Uint8Array(exports.memory.buffer);
	let end = at;
	while (end < bytes.length && bytes[end] !== 0) end++;
	return new TextDecoder().decode(bytes.subarray(at, end));
}
