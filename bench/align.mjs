// SPDX-License-Identifier: MIT
// How long page/align.js takes to line up two answers of 10,000 steps
// each, the most that the page aligns; a quick measure, run by hand:
//
//   node bench/align.mjs
//
// Four pairs of step lists: the pair's division (tests/page/node's
// fixture) over and over; the same with every tenth pass of the switch a
// division by zero instead, so that the two part more; steps at random
// among 8 lines, which share the least order; and lists with no step in
// common. It prints the median time of 5 runs of each.
import { readFileSync } from "node:fs";
import { align, sameLines } from "../page/align.js";

const root = new URL("../", import.meta.url);
const text = (path) => readFileSync(new URL(path, root), "utf8");
const fixture = JSON.parse(text("tests/page/node/pair-steps.json"));
const same = sameLines(text("calc/calc_ladder.cpp"), text("calc/calc_switch.cpp"));
const size = 10000;
const repeated = (...answers) => {
	const steps = [];
	for (let k = 0; steps.length < size; k++) steps.push(...answers[k % answers.length]);
	return steps.slice(0, size);
};
const [ladder, sw] = [fixture.programs.calc_ladder.answers, fixture.programs.calc_switch.answers];
let seed = 1;
// xorshift32: small, and the same everywhere.
	const random = (n) => ((seed ^= seed << 13), (seed ^= seed >>> 17), (seed ^= seed << 5), Math.floor(((seed >>> 0) / 2 ** 32) * n));
const at = (line) => ({ lines: [line, line], kind: "reached", taken: null });
const cases = {
	"divisions": [repeated(ladder[3]), repeated(sw[3])],
	"divisions, every tenth of one by zero": [repeated(ladder[3]), repeated(...Array(9).fill(sw[3]), sw[4])],
	"at random among 8 lines": [Array.from({ length: size }, () => at(22 + random(8))), Array.from({ length: size }, () => at(22 + random(8)))],
	"nothing in common": [Array.from({ length: size }, (_, i) => at(1 + (i % 9))), Array.from({ length: size }, (_, i) => at(20 + (i % 9)))],
};
for (const [name, [a, b]] of Object.entries(cases)) {
	const times = [];
	let joint = [];
	for (let run = 0; run < 5; run++) {
		const start = performance.now();
		joint = align(a, b, same);
		times.push(performance.now() - start);
	}
	const median = times.sort((x, y) => x - y)[2];
	const together = joint.filter((j) => j.same).length;
	console.log(`${name}: ${a.length} and ${b.length} steps, ${together} together, ${joint.length} joint steps: ${median.toFixed(1)} ms`);
}
