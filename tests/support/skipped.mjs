// SPDX-License-Identifier: MIT
// The note that a JavaScript test leaves when it skips, or skips a part,
// for the list that ends ctest's run (tests/skipped.cmake), as needs.cpp
// writes the C++ tests' notes: a file in Testing/skipped of the build,
// named by `key`, which no other test shares, with what skipped and why.
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

export function noteSkip(binaryDir, key, what, why) {
	const notes = join(binaryDir, "Testing", "skipped");
	mkdirSync(notes, { recursive: true });
	writeFileSync(join(notes, key.replace(/[^A-Za-z0-9._]/g, "-")), `${what}\n${why}\n`);
}

// Skips every test of the file that ctest runs as PAGE_TEST, saying why,
// with the build's `facts`; or fails, where every tool should be there.
export function skipFile(facts, why) {
	if (facts.require_test_tools) {
		console.error(`${process.env.PAGE_TEST}: ${why}`);
		process.exit(1);
	}
	noteSkip(facts.binary_dir, process.env.PAGE_TEST, process.env.PAGE_TEST, why);
	console.log(`skipped: ${why}`);
	process.exit(77);
}
