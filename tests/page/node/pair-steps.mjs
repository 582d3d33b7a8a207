// SPDX-License-Identifier: MIT
// Writes pair-steps.json, the steps of each answer of one session at the
// calculator pair, as the page's reader takes them from the web build's
// programs (trace/tests/record.mjs), for align.test.mjs. Run it again
// after a change to calc/calc_ladder.cpp or calc/calc_switch.cpp, from the
// project's root, once `cmake --workflow --preset web` has built build-web/:
//
//   node tests/page/node/pair-steps.mjs build-web
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const build = process.argv[2] ?? "build-web";
// The calculator's sample session (README.md): a division, a division by
// zero, a number that is not one, and the end.
const answers = "7\n2\n4\n7 0 5\n12abc\n1 1 6\n";
const folder = mkdtempSync(join(tmpdir(), "pair-steps-"));
const input = join(folder, "input");
writeFileSync(input, answers);
const programs = {};
for (const name of ["calc_ladder", "calc_switch"]) {
	const out = execFileSync(process.execPath, ["trace/tests/record.mjs", `${build}/page/site`, `${build}/calc/${name}.wasm`, input], { encoding: "utf8" });
	// The first line is the sites, the last the exit status; each between,
	// an answer's record, from the steps before the first read on.
	const records = out.trim().split("\n").slice(1, -1).map((line) => JSON.parse(line));
	programs[name] = {
		source: createHash("sha256").update(readFileSync(`calc/${name}.cpp`)).digest("hex"),
		answers: records.map((r) => r.steps.map(({ lines, kind, taken }) => ({ lines, kind, taken }))),
	};
}
rmSync(folder, { recursive: true });
const compact = (value) => JSON.stringify(value).replace(/\],\[\{/g, "],\n[{");
writeFileSync("tests/page/node/pair-steps.json", `{"input": ${JSON.stringify(answers)},\n"programs": {\n${Object.entries(programs)
	.map(([name, p]) => `${JSON.stringify(name)}: {"source": "${p.source}", "answers": [\n${p.answers.map(compact).join(",\n")}]}`)
	.join(",\n")}}}\n`);
