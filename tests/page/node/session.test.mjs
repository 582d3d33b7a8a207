// SPDX-License-Identifier: MIT
// The page's session (page/session.js) on node, with doubles of
// the terminal, the runtime and the page: how a link's answers are typed,
// what the person types meanwhile, and a session that another replaces.
// A session that spins for ever blocks node's timers too: ctest's deadline
// fails it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Input, Run, Session } from "../../../page/session.js";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A terminal that takes all it is given at once.
function terminal() {
	return {
		shown: "",
		write(text, done) {
			this.shown += typeof text === "string" ? text : new TextDecoder().decode(text);
			done?.();
		},
		buffer: { active: { baseY: 0, cursorY: 0, cursorX: 0 } },
	};
}

// A runtime whose one program asks "? " and says each line back, until the
// end of the input; each run takes a turn of the event loop, as a run of a
// real program takes its time.
const runtime = {
	async run(module, { read, out }) {
		const encoder = new TextEncoder();
		await sleep(1);
		for (;;) {
			out(encoder.encode("? "));
			let line = "";
			for (;;) {
				const bytes = read(64);
				if (!bytes.length) return 0;
				line += new TextDecoder().decode(bytes);
				if (line.endsWith("\n")) break;
			}
			out(encoder.encode(`said ${line}`));
		}
	},
};

// A session of that program, with what the page was told.
function session() {
	const told = { shown: [], refused: [] };
	const page = {
		show: (state, status) => told.shown.push({ state, status }),
		answered() {},
		traced() {},
		refused: (why) => told.refused.push(why),
	};
	const s = new Session(terminal(), [new Run("echo", {}, new Input())], Promise.resolve(runtime), page);
	s.set("running");
	return { s, told };
}

const lines = (n) => Array.from({ length: n }, (_, i) => `${i + 1}\n`).join("");

test("a link's answers are typed each at its prompt, and the status says how far it is", async () => {
	const { s, told } = session();
	await s.rerun();
	await s.replay(lines(3));
	assert.deepEqual(s.answers, ["1\n", "2\n", "3\n"]);
	assert.equal(s.state, "waiting");
	const statuses = told.shown.map((shown) => shown.status);
	for (const k of [1, 2, 3]) assert.ok(statuses.includes(`Typing the link's answers (${k} of 3)...`), statuses.join("\n"));
	assert.deepEqual(told.shown.at(-1), { state: "waiting", status: "" });
});

test("keys typed while a link's answers are typed are refused, and said so; Ctrl-C stops the program", async () => {
	const { s, told } = session();
	await s.rerun();
	const replay = s.replay(lines(20));
	await sleep(5);
	s.type("9");
	s.type("\r");
	await replay;
	assert.deepEqual(s.answers, lines(20).match(/.*\n/g));
	assert.match(told.refused[0], /^Wait: the link's answers are being typed \(\d+ of 20\)\.$/);

	const second = session();
	await second.s.rerun();
	const stopped = second.s.replay(lines(20));
	await sleep(5);
	second.s.type("\x03");
	await stopped;
	while (second.s.state === "stopping") await sleep(1);
	assert.equal(second.s.state, "stopped");
	assert.ok(second.s.answers.length < 20);
});

test("a session replaced while it types a link's answers stops typing, and changes nothing any more", async () => {
	const { s, told } = session();
	await s.rerun();
	const replay = s.replay(lines(50));
	await sleep(5);
	s.set("gone");
	const count = told.shown.length;
	await replay;
	await s.queue.last;
	assert.equal(s.state, "gone");
	assert.ok(s.answers.length < 50);
	s.set("waiting");
	s.type("1\r");
	assert.equal(s.state, "gone");
	assert.equal(told.shown.length, count, "the page was told of a state after gone");
});
