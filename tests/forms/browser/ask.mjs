// SPDX-License-Identifier: MIT
// Hands a case to the browsers' server (server.mjs) and prints its answer,
// what the page showed, as the server sends it (JSON):
//
//   node ask.mjs URL < CASE.json
import { text } from "node:stream/consumers";

const response = await fetch(new URL("/run", process.argv[2]), { method: "POST", body: await text(process.stdin) });
if (!response.ok) throw new Error(`the server answered ${response.status}`);
process.stdout.write(await response.text());
