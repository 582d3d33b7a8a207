// SPDX-License-Identifier: MIT
// Hands a case to the browsers' server (server.mjs) and prints what the
// page showed, for the browser form's tests, which read no JSON:
//
//   node ask.mjs URL < CASE.json
//
// prints each field of the answer as its name, a NUL, its text and a NUL;
// a list's items one a line.
import { text } from "node:stream/consumers";

const response = await fetch(new URL("/run", process.argv[2]), { method: "POST", body: await text(process.stdin) });
const answer = await response.json();
for (const [name, value] of Object.entries(answer))
	process.stdout.write(`${name}\0${Array.isArray(value) ? value.join("\n") : value}\0`);
