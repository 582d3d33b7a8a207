// SPDX-License-Identifier: MIT
// Runs the page's tests: each file of this folder whose name ends in
// .test.mjs, or those named, in one process, and so in one browser, whose
// start costs more than most tests do.
//
//   PAGE_BROWSER=chromium PAGE_FACTS=FACTS PAGE_TEST=NAME node run.mjs [FILE...]
//
// page.mjs tells what the variables say. A file runs alone as well:
// node terminal.test.mjs, with the same variables.
import { readdirSync } from "node:fs";

const here = new URL(".", import.meta.url);
const named = process.argv.slice(2);
const files = named.length ? named : readdirSync(here).filter((file) => file.endsWith(".test.mjs")).sort();
for (const file of files) await import(new URL(file, here));
