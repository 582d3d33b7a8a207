// SPDX-License-Identifier: MIT
// page/make-page.py end to end, as a teacher runs it on programs of their
// own, outside the project: a page of three course programs, one alone
// and two versions of another as a pair, in a folder and a zip that hold
// them alone; served by the command's --serve and opened from the disk,
// in each browser, it runs them in its terminal, with their sources, what
// ran and the values, the pair side by side; made again in the same folder
// from another program, it holds that one alone.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";
import { pathToFileURL } from "node:url";
import { typeKeys, until } from "../support/screen.mjs";
import { course, ended, facts, inEachBrowser, made, makePage, poll, screen, servePage, visit } from "./own.mjs";

const title = "Week 3: loops & sums";
const made3 = ["sum_to_zero.cpp", "--pair", "max_if.cpp", "max_ternary.cpp", "-o", made, "--title", title];
const page = join(made, "page");
const zip = join(made, "page.zip");

// The files of `folder`, by their paths in it, in order.
const filesOf = (folder) =>
	readdirSync(folder, { recursive: true }).filter((f) => statSync(join(folder, f)).isFile()).sort();
// The files that the zip holds, by their paths in it, in order.
const names = "import sys, zipfile; print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))";
const zipped = () =>
	execFileSync("python3", ["-c", names, zip], { encoding: "utf8" }).split("\n").filter((f) => f && !f.endsWith("/")).sort();
// The programs that the page's list shows, each with what it does.
const item = /data-program="([^"]+)">[^<]*<\/a> <span class="description">([^<]*)</g;
const listed = () => [...readFileSync(join(page, "index.html"), "utf8").matchAll(item)].map((m) => `${m[1]}: ${m[2]}`);

// The folder and the zip hold the page of `names`, and of no other.
function holdsAlone(names) {
	const files = filesOf(page);
	const programs = names.flatMap((n) => [`programs/${n}.html`, `programs/${n}.wasm`]);
	assert.deepEqual(files.filter((f) => f.startsWith("programs/")), programs.sort());
	const disk = ["disk/page.js", ...names.map((n) => `disk/${n}.js`)];
	assert.deepEqual(files.filter((f) => f.startsWith("disk/")), disk.sort());
	assert.deepEqual(zipped(), files.map((f) => `page/${f}`).sort());
	for (const file of ["index.html", "README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"]) assert.ok(files.includes(file), file);
}

test("makes the page of a program and a pair, which its folder and zip hold alone, and says where they are and how to open them", () => {
	const run = makePage(...made3);
	assert.equal(run.status, 0, run.stderr);
	assert.equal(run.stderr, "");
	const where = `The page of sum_to_zero, max_if and max_ternary:\n  the folder  ${page}\n  the zip     ${zip} `;
	assert.ok(run.stdout.startsWith(where), run.stdout);
	assert.match(run.stdout, /python3 -m http\.server --bind 127\.0\.0\.1 8000 --directory /);
	assert.match(run.stdout, /^max_if and max_ternary side by side: index\.html\?program=max_if&with=max_ternary$/m);
	holdsAlone(["sum_to_zero", "max_if", "max_ternary"]);
	// What each does is the first line of its opening comment, after the
	// licence's.
	assert.deepEqual(listed(), [
		"sum_to_zero: Adds up the numbers typed, until a 0 ends them",
		"max_if: The largest of three numbers, found with if statements",
		"max_ternary: The largest of three numbers, found with the conditional operator",
	]);
	assert.match(readFileSync(join(page, "index.html"), "utf8"), /<h1><a href=".\/">Week 3: loops &amp; sums<\/a><\/h1>/);
	assert.match(readFileSync(join(page, "README.txt"), "utf8"), /index\.html\?program=sum_to_zero&embed/);
});

// The values that the page shows of `name`'s variables.
const valuesOf = (tab, name) =>
	tab.evaluate((name) => {
		const values = document.querySelectorAll(`#sources [data-program="${name}"] [data-variable]`);
		return Object.fromEntries([...values].map((e) => [e.dataset.variable, e.textContent]));
	}, name);

const summed = "Number (0 ends): 4\nNumber (0 ends): 5\nNumber (0 ends): 0\nSum: 9\n";

// In `browser`, the page at `base` (served, or from the disk): the list,
// sum_to_zero typed at, stepped through and framed, and the pair.
async function served(browser, base) {
	await visit(browser, `${base}index.html`, async (tab) => {
		assert.equal(await tab.evaluate(() => document.querySelector("h1").textContent), title);
		const programs = await tab.evaluate(() => [...document.querySelectorAll("[data-program]")].map((e) => e.dataset.program));
		assert.deepEqual(programs, ["sum_to_zero", "max_if", "max_ternary"]);
	});
	await visit(browser, `${base}index.html?program=sum_to_zero`, async (tab) => {
		// Each answer typed at its prompt, the line of its own that it is.
		for (const [i, answer] of ["4", "5", "0"].entries()) {
			await until(() => screen(tab), `prompt ${i + 1}`, (s) =>
				s.state === "waiting" && s.lines.length === i + 1 && s.lines[i] === "Number (0 ends): ");
			await typeKeys(tab, `${answer}\n`);
		}
		const shown = await ended(tab);
		assert.equal(shown.text, summed);
		assert.equal(shown.status, "sum_to_zero ended: exit status 0.");
		// Its source, byte for byte; what ran for each answer, and the
		// values.
		const source = readFileSync(join(course, "sum_to_zero.cpp"), "utf8");
		assert.equal(await tab.evaluate(() => document.querySelector(".program code").textContent), source);
		await poll(tab, "what ran for the last answer", () =>
			document.querySelector('#answers [data-answer="3"]') !== null &&
			document.querySelector(".program [data-ran]") !== null);
		const answers = await tab.evaluate(() => [...document.querySelectorAll("#answers [data-answer]")].map((e) => e.textContent));
		assert.deepEqual(answers, ["1. 4", "2. 5", "3. 0"]);
		assert.deepEqual(await valuesOf(tab, "sum_to_zero"), { sum: "9", number: "0" });
		// The steps of an answer, one at a time.
		await tab.click('#answers [data-answer="2"]');
		await tab.click("#next");
		await poll(tab, "the step shown", () => document.querySelector("[data-now]") !== null);
		assert.match(await tab.evaluate(() => document.getElementById("step").textContent), /^answer 2 of 3, step 1 of \d+$/);
	});
	await visit(browser, `${base}index.html?program=sum_to_zero&embed`, async (tab) => {
		await until(() => screen(tab), "the first prompt", (s) => s.state === "waiting");
		assert.equal(await tab.evaluate(() => document.body.classList.contains("embed")), true);
	});
	await visit(browser, `${base}index.html?program=max_if&with=max_ternary`, async (tab) => {
		await until(() => screen(tab), "the prompt", (s) => s.state === "waiting" && s.text.endsWith("Three numbers: "));
		await typeKeys(tab, "3 4 2\n");
		assert.equal((await ended(tab)).text, "Three numbers: 3 4 2\nLargest: 4\n");
		// Both ran, each beside its source, whose differing lines are marked.
		for (const name of ["max_if", "max_ternary"]) {
			await poll(tab, `${name}'s values`, (name) =>
				document.querySelector(`#sources [data-program="${name}"] [data-variable="largest"]`)?.textContent === "4",
			name);
			const marked = (name) => document.querySelectorAll(`#sources [data-program="${name}"] mark.line`).length;
			assert.ok(await tab.evaluate(marked, name) > 0, `${name} marks no line that differs`);
		}
	});
}

test("served by --serve and opened from the disk, in each browser, the page runs its programs with their sources and what ran", async (t) => {
	const server = await servePage(...made3, "--serve", "--port", "0");
	try {
		await inEachBrowser(t, async (browser) => {
			await served(browser, server.url);
			// From the disk, a link carries a run after its "#".
			const disk = pathToFileURL(join(page, "index.html")).href;
			await visit(browser, `${disk}#program=sum_to_zero&input=4%0A5%0A0%0A`, async (tab) => {
				assert.equal((await ended(tab)).text, summed);
				await poll(tab, "what ran", () => document.querySelector(".program [data-ran]") !== null);
			});
		});
	} finally {
		await server.stop();
	}
});

test("made again in the same folder from another program, the page holds that one alone", () => {
	const run = makePage("max_ternary.cpp", "-o", made);
	assert.equal(run.status, 0, run.stderr);
	holdsAlone(["max_ternary"]);
	assert.deepEqual(listed(), ["max_ternary: The largest of three numbers, found with the conditional operator"]);
	// Its title is the page's own again.
	const heading = `<h1><a href="./">${facts.project_title}</a></h1>`;
	assert.ok(readFileSync(join(page, "index.html"), "utf8").includes(heading), heading);
	assert.doesNotMatch(readFileSync(join(page, "README.txt"), "utf8"), /sum_to_zero/);
});
