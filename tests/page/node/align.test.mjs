// SPDX-License-Identifier: MIT
// How page/align.js lines up the steps of the calculator pair: on real
// traces of a session (pair-steps.json, which pair-steps.mjs writes from
// the web build), on small cases made by hand, and, for the common
// subsequence beneath, against the plain table of lengths on random
// sequences.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { align, longestCommon, sameLines } from "../../../page/align.js";

const root = new URL("../../../", import.meta.url);
const source = (name) => readFileSync(new URL(`calc/${name}.cpp`, root), "utf8");
const fixture = JSON.parse(readFileSync(new URL("pair-steps.json", import.meta.url), "utf8"));

// Steps written short: "22t" is line 22 true, "24f" false, "67c77" a case
// taken to line 77, "58" reached.
const steps = (text) =>
	text.split(" ").filter(Boolean).map((s) => {
		const [, line, mark, taken] = s.match(/^(\d+)([tfc]?)(\d*)$/);
		const kind = { t: "true", f: "false", c: "case", "": "reached" }[mark];
		return { lines: [Number(line), Number(line)], kind, taken: taken ? Number(taken) : null };
	});

// The joint steps written short, a line each: each program's line, with
// "-" where it has no step yet and "(holds)" where it holds; "=" between
// the two where they take the same step, "|" otherwise.
function shown(joint, a, b) {
	const side = (steps, { index, moves }) => `${index < 0 ? "-" : steps[index].lines[0]}${moves ? "" : " (holds)"}`;
	return joint.map((j) => `${side(a, j.a)} ${j.same ? "=" : "|"} ${side(b, j.b)}`);
}

// What every alignment keeps: each step of each program moves once, in
// order; a program that holds shows its last step that moved (-1 before
// its first); at each joint step one program moves at least; and two
// steps said to be the same are at the same line, in the same way.
function check(joint, a, b, same) {
	const toB = new Map(same);
	for (const [name, steps] of [["a", a], ["b", b]]) {
		const moved = joint.filter((j) => j[name].moves).map((j) => j[name].index);
		assert.deepEqual(moved, [...steps.keys()], `${name}: each step moves once, in order`);
		let last = -1;
		for (const j of joint) {
			if (j[name].moves) last = j[name].index;
			else assert.equal(j[name].index, last, `${name} holds at its last step`);
		}
	}
	for (const j of joint) {
		assert.ok(j.a.moves || j.b.moves, "a joint step moves one program at least");
		if (!j.same) continue;
		assert.ok(j.a.moves && j.b.moves);
		const [sa, sb] = [a[j.a.index], b[j.b.index]];
		assert.equal(toB.get(sa.lines[0]), sb.lines[0]);
		assert.equal(sa.kind, sb.kind);
	}
}

test("the pair's sources: a line indented anew is the same line, the dispatch is not", () => {
	const same = new Map(sameLines(source("calc_ladder"), source("calc_switch")));
	// The checks before the dispatch, at the same numbers in both.
	for (const line of [22, 24, 58, 62, 64, 65]) assert.equal(same.get(line), line);
	// Each entry's statement: indented one more in the switch's cases.
	assert.equal(same.get(67), 69);
	assert.equal(same.get(73), 78);
	assert.equal(same.get(79), 87);
	// The ladder's tests are in the switch nowhere.
	for (const line of [66, 68, 70, 72, 74, 76]) assert.equal(same.get(line), undefined, `line ${line}`);
	// After the dispatch, ten lines on.
	assert.equal(same.get(82), 92);
	assert.equal(same.get(87), 97);
});

test("the fixture's traces are of the sources as they are", () => {
	for (const [name, { source: hash }] of Object.entries(fixture.programs))
		assert.equal(
			createHash("sha256").update(source(name)).digest("hex"),
			hash,
			`calc/${name}.cpp changed: run node tests/page/node/pair-steps.mjs build-web`);
});

test("a division: together to line 64, the ladder tests 1 to 4 while the switch is at case 4:, together to the quotient", () => {
	const same = sameLines(source("calc_ladder"), source("calc_switch"));
	const [a, b] = [fixture.programs.calc_ladder.answers[3], fixture.programs.calc_switch.answers[3]];
	assert.equal(fixture.input.split("\n")[2], "4");
	const joint = align(a, b, same);
	check(joint, a, b, same);
	const lines = shown(joint, a, b);
	const at64 = lines.indexOf("64 = 64");
	assert.ok(at64 > 0, lines.join("\n"));
	// Up to line 64, every step of the two is the same.
	assert.ok(lines.slice(0, at64).every((line) => / = /.test(line)), lines.join("\n"));
	assert.deepEqual(lines.slice(at64, at64 + 8), [
		"64 = 64",
		"66 | 67", // else if (choice == 1), and switch (choice), which goes to case 4:
		"68 | 77", // else if (choice == 2), and case 4:
		"70 | 77 (holds)",
		"72 | 77 (holds)", // else if (choice == 4), true
		"73 = 78", // the quotient
		"73 (holds) | 79", // break;
		"22 = 22", // the loop's test
	]);
	assert.equal(b[joint[at64 + 1].b.index].taken, 77);
	// Then the next prompt, together.
	assert.ok(lines.slice(at64 + 7).every((line) => / = /.test(line)), lines.join("\n"));
});

test("every answer of the session lines up, and the two end together", () => {
	const same = sameLines(source("calc_ladder"), source("calc_switch"));
	const { calc_ladder: ladder, calc_switch: sw } = fixture.programs;
	assert.equal(ladder.answers.length, sw.answers.length);
	ladder.answers.forEach((a, k) => {
		const b = sw.answers[k];
		const joint = align(a, b, same);
		check(joint, a, b, same);
		// Each answer's last step, the read of the next or the end, is one.
		if (a.length) assert.ok(joint.at(-1).same, `answer ${k}`);
	});
	// A division by zero dispatches to nothing: the two run the same lines.
	const a = ladder.answers[4], b = sw.answers[4];
	assert.ok(align(a, b, same).every((j) => j.same));
	// The end: the ladder tests 1 to 6, the switch goes to case 6:.
	const end = shown(align(ladder.answers[6], sw.answers[6], same), ladder.answers[6], sw.answers[6]);
	assert.ok(end.includes("76 | 83 (holds)"), end.join("\n"));
	assert.ok(end.includes("77 = 84"), end.join("\n"));
});

// Small cases: lines 1 to 9 differ between the two; from 20 on, each line
// is the same line in both.
const same = Array.from({ length: 80 }, (_, i) => [20 + i, 20 + i]);
const cases = [
	{ name: "identical", a: "22t 23 24t 28f", b: "22t 23 24t 28f", joint: ["22 = 22", "23 = 23", "24 = 24", "28 = 28"] },
	{ name: "both empty", a: "", b: "", joint: [] },
	{ name: "the second empty", a: "22t 23", b: "", joint: ["22 | - (holds)", "23 | - (holds)"] },
	{ name: "the first empty", a: "", b: "22t", joint: ["- (holds) | 22"] },
	{
		// The second pass of the loop is the first program's alone, and
		// the one that holds holds where the loop's last shared pass ended.
		name: "one program loops more",
		a: "22t 23 24t 25 24t 25 24f 30",
		b: "22t 23 24t 25 24f 30",
		joint: ["22 = 22", "23 = 23", "24 = 24", "25 = 25", "24 | 25 (holds)", "25 | 25 (holds)", "24 = 24", "30 = 30"],
	},
	{
		name: "a difference at the start",
		a: "1 2 22t 23",
		b: "5 22t 23",
		joint: ["1 | 5", "2 | 5 (holds)", "22 = 22", "23 = 23"],
	},
	{ name: "a step at the start in one alone", a: "1 22t", b: "22t", joint: ["1 | - (holds)", "22 = 22"] },
	{
		name: "a difference at the end",
		a: "22t 23 1",
		b: "22t 23 5 6 7",
		joint: ["22 = 22", "23 = 23", "1 | 5", "1 (holds) | 6", "1 (holds) | 7"],
	},
	{
		// Same line, other outcome: the two part there.
		name: "a test that holds in one and fails in the other",
		a: "22t 23 30",
		b: "22f 30",
		joint: ["22 | 22", "23 | 22 (holds)", "30 = 30"],
	},
	{
		name: "a case taken to another label",
		a: "40c44 44 30",
		b: "40c46 46 30",
		joint: ["40 | 40", "44 | 46", "30 = 30"],
	},
	{ name: "nothing in common", a: "1 2", b: "5 6 7", joint: ["1 | 5", "2 | 6", "2 (holds) | 7"] },
];

for (const c of cases)
	test(`align: ${c.name}`, () => {
		const [a, b] = [steps(c.a), steps(c.b)];
		const joint = align(a, b, same);
		check(joint, a, b, same);
		assert.deepEqual(shown(joint, a, b), c.joint);
	});

test("lines that are the same line under other numbers pair by the mapping", () => {
	const a = steps("10 11t 12"), b = steps("20 31t 12");
	const joint = align(a, b, [[10, 20], [11, 31], [12, 40]]);
	assert.deepEqual(shown(joint, a, b), ["10 = 20", "11 = 31", "12 | 12"]);
});

// The longest common subsequence's length, from the plain table.
function longest(a, b) {
	let row = new Array(b.length + 1).fill(0);
	for (const x of a) {
		const next = [0];
		b.forEach((y, j) => next.push(x === y ? row[j] + 1 : Math.max(row[j + 1], next[j])));
		row = next;
	}
	return row[b.length];
}

test("longestCommon pairs as many items as can be, in order, on random sequences", () => {
	// A fixed seed: each run meets the same sequences.
	let seed = 12345;
	// xorshift32: small, and the same everywhere.
	const random = (n) => ((seed ^= seed << 13), (seed ^= seed >>> 17), (seed ^= seed << 5), Math.floor(((seed >>> 0) / 2 ** 32) * n));
	for (let t = 0; t < 3000; t++) {
		// Now and then a long one, which splits many times.
		const [letters, most] = [1 + random(6), t % 100 ? 40 : 400];
		const a = Array.from({ length: random(most) }, () => random(letters));
		const b = Array.from({ length: random(most) }, () => random(letters));
		const pairs = longestCommon(a, b);
		let last = -1, count = 0;
		pairs.forEach((j, i) => {
			if (j < 0) return;
			assert.ok(j > last && a[i] === b[j], `${a} | ${b}`);
			last = j;
			count++;
		});
		assert.equal(count, longest(a, b), `${a} | ${b}`);
	}
});
