// SPDX-License-Identifier: MIT
// The list of programs: what it shows, what it loads, and what it allows.
import assert from "node:assert/strict";
import { test } from "node:test";
import { facts, visit } from "./page.mjs";

test("lists every program with what it does, each a link that opens it", () =>
	visit("index.html", async (tab) => {
		const items = await tab.evaluate(() =>
			[...document.querySelectorAll("#choose li")].map((li) => ({
				text: li.innerText,
				href: li.querySelector("a").getAttribute("href"),
			})));
		assert.deepEqual(
			items,
			facts.programs.map((p) => ({ text: `${p.name} ${p.description}`, href: `?program=${p.name}` })));
	}));

test("names a program that it does not have, and lists those it has", () =>
	visit("index.html?program=nosuch", async (tab) => {
		const text = await tab.evaluate(() => document.querySelector("main").innerText);
		assert.match(text, /There is no program named "nosuch" here\./);
		for (const p of facts.programs) assert.ok(text.includes(p.name), p.name);
	}));

test("loads what the list is made of, and nothing more: not the terminal, the runtime or a program", () =>
	visit("index.html", async (tab) => {
		await tab.page.waitForNetworkIdle({ idleTime: 200 });
		// A headless browser may not ask for the icon.
		const list = ["app.js", "icon.svg", "index.html", "start.js", "style.css"];
		assert.deepEqual(tab.requested.filter((file) => !list.includes(file)), []);
		assert.ok(tab.requested.includes("app.js"));
	}));

test("runs its own scripts alone: a script written into the page does not run", () =>
	visit("index.html", async (tab) => {
		const ran = await tab.evaluate(() => {
			const script = document.createElement("script");
			script.textContent = "document.documentElement.dataset.inline = 'ran'";
			document.head.append(script);
			return document.documentElement.dataset.inline ?? "";
		});
		assert.equal(ran, "");
		// The browser says why it did not.
		const logged = await tab.logged();
		assert.equal(logged.length, 1);
		assert.match(logged[0], /Content.Security.Policy/i);
		assert.equal(await tab.evaluate(() => document.documentElement.lang), "en");
	}));
