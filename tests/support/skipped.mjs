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
