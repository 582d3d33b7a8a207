// SPDX-License-Identifier: MIT
// What a visit to a teacher's program weighs, compressed as a server
// sends it: a course program that uses the streams, std::string and
// std::vector, its source and what ran included, within 180 KiB. The
// five programs' budgets are the page's own tests' (tests/page/).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { gzipSync } from "node:zlib";
import { serve } from "../support/browsers.mjs";
import { until } from "../support/screen.mjs";
import { inEachBrowser, made, makePage, poll, screen } from "./own.mjs";

const KiB = 1024;
const budget = 180 * KiB;
const page = join(made, "page");

test("a visit to a course program of streams, strings and a vector weighs at most 180 KiB, in each browser", async (t) => {
	const run = makePage("scores.cpp", "-o", made);
	assert.equal(run.status, 0, run.stderr);
	const server = await serve(page);
	try {
		await inEachBrowser(t, async (browser) => {
			// Each file that the visit asks the server for, once.
			const asked = new Set();
			const tab = await browser.newPage();
			tab.on("request", (request) => {
				const url = new URL(request.url());
				url.search = url.hash = "";
				if (url.href.startsWith(server.url)) asked.add(url.href.slice(server.url.length) || "index.html");
			});
			try {
				await tab.goto(`${server.url}index.html?program=scores`);
				await until(() => screen(tab), "the first prompt", (s) => s.state === "waiting");
				await poll(tab, "the source", () => document.querySelector(".program code") !== null);
				await tab.waitForNetworkIdle({ idleTime: 300 });
			} finally {
				await tab.close();
			}
			const files = [...asked].sort();
			assert.ok(files.includes("programs/scores.wasm"), `no program in ${files}`);
			const bytes = files.reduce((sum, file) => sum + gzipSync(readFileSync(join(page, file)), { level: 9 }).length, 0);
			assert.ok(bytes <= budget, `scores weighs ${(bytes / KiB).toFixed(1)} KiB, over its 180 KiB: ${files.join(", ")}`);
		});
	} finally {
		server.close();
	}
});
