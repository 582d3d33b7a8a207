// SPDX-License-Identifier: MIT
// A program's page: its heading, and a terminal that runs the program
// (session.js) beside its source, which shows what ran for each answer
// (view.js, watching.js). A calculator may run beside its pair, the two
// taking the same answers. The program, the runtime, the terminal and the
// source load at once, when the page opens.
import { keepOnReload, linkTo } from "./address.js";
import { typing } from "./keys.js";
import { compiled, loadTerminal } from "./loading.js";
import { sharing, tell, withdraw } from "./sharing.js";
import { parseAt } from "./shown.js";
import { jumping, sourcesOf } from "./sources.js";
import { sizing, terminal } from "./terminal.js";
import { printing } from "./transcript.js";
import { View } from "./view.js";

const $ = (id) => document.getElementById(id);

// Shows what the session does (states.js): the state, which the page's
// tests read too; the status line; which buttons there are; where the keys
// go. The one place where any of it changes. Answers whether what stands
// below the terminal changed its room: the program has ended, been
// stopped, or failed, or the status came or went.
function show(state, status) {
	const ended = ["ended", "stopped", "failed"].includes(state);
	$("session").dataset.state = state;
	// Empty, the status takes no room: the page is fitted anew when it
	// comes or goes ("Starting..." goes before or after the sources come).
	const moved = !$("status").textContent !== !status;
	$("status").textContent = status;
	$("keys").hidden = ended;
	$("stop").disabled = state === "stopping";
	// "Run again" takes the place of the keys' buttons, below the
	// terminal, so that it has the focus where the glance is.
	$("done").hidden = !ended;
	$("restart").hidden = ended || state === "starting";
	// The page brings it into view with the glance (fitting.js's
	// keepInView()).
	if (ended) $("again").focus({ preventScroll: true });
	return ended || moved;
}

// The page of `name`, beside `other` if given: its heading, what the
// programs do, and the window's title.
function heading(name, other) {
	$("choose").hidden = true;
	$("session").hidden = false;
	document.body.classList.add("program");
	$("program").textContent = other ? `${name} and ${other}` : name;
	const about = (n) => document.querySelector(`[data-program="${n}"] + .description`).textContent;
	$("about").textContent = other ? `${about(name)}; ${about(other)}` : about(name);
	$("about").title = $("about").textContent;
	document.title = `${$("program").textContent} - ${document.title}`;
	if (other) $("session").classList.add("compare");
}

// Opens the page of `name`, beside `other` if given, types a link's
// `answers` if given, and shows what its `at` says (address.js).
export async function open(name, answers, other, at) {
	heading(name, other);
	const names = other ? [name, other] : [name];
	const sources = sourcesOf(names);
	// The program, the runtime and the terminal load at once; start() says
	// if the program or the runtime did not.
	for (const n of names) compiled(n).catch(() => {});
	const runtime = import("./runtime.js");
	runtime.catch(() => {});
	const code = import("./session.js");
	code.catch(() => {});
	let session, watching;
	try {
		await loadTerminal();
		session = await code;
		// The pair's alignment, its layout and its sources a tap apart
		// (pair.js) load with the pair alone.
		watching = await import("./watching.js");
		if (other) {
			watching = { ...watching, ...(await import("./pair.js")) };
			await watching.styled;
		}
	} catch (e) {
		// For whoever looks at the console, too: not every browser logs a
		// script that did not load.
		console.error(e);
		show("failed", `Could not start ${name}: ${e.message}`);
		return;
	}
	const { Input, Run, Session } = session;
	const { term, refit, textSize } = terminal();

	let current = null;
	const view = new View(watching, () => current);
	jumping();
	sources.then((parts) => {
		view.views = parts.map((part) => new watching.SourceView(part));
		watching.oneAtATime?.(parts, (part) => {
			refit();
			view.views.find((v) => v.element === part)?.follow(true);
		});
		refit();
		view.render();
	});

	const start = async (typed = null) => {
		current?.set("gone");
		// A reset sent as the terminal's own escape, after all that the
		// session replaced gave it: what it gave shows on the old screen,
		// not on the fresh one.
		term.write("\x1bc");
		const page = {
			// Once it is over, or as the status comes or goes, what stands
			// below the terminal changes: the terminal and the sources are
			// sized anew.
			show: (state, status) => {
				if (show(state, status) && s === current) refit();
			},
			answered: () => view.latest(),
			traced: () => view.render(),
			// Keys refused, and why: said until the link's answers are typed.
			refused: (why) => tell(why, "refused"),
		};
		const input = new Input();
		const runs = names.map((n) => new Run(n, null, input));
		const s = new Session(term, runs, runtime, page);
		current = s;
		$("terminal").session = s;
		view.latest();
		s.set("starting", `Starting ${$("program").textContent}...`);
		// Lines typed ahead while the programs load wait for them, as the
		// runs that they ask for come after.
		const loading = (async () => {
			for (const run of runs) run.module = await compiled(run.name);
			await runtime;
		})();
		s.waitFor(loading);
		try {
			await loading;
		} catch (e) {
			s.set("failed", `Could not start ${name}: ${e.message}`);
			return;
		}
		if (s.state === "gone") return;
		s.set("running");
		term.focus();
		await s.rerun();
		// A link's answers, typed as they were, each at its prompt; the
		// rest is the person's.
		if (typed !== null) {
			await s.replay(typed);
			if (s === current) withdraw("refused");
		}
		// The answer and step that the link shows.
		const shown = typed !== null ? parseAt(at) : null;
		if (shown && s === current && shown.answer <= s.answers.length) view.pick(shown.answer, shown.step);
	};

	// A+ and A- keep in each source the line where the program waits, or
	// the step's line.
	sizing(term, (size) => {
		textSize(size);
		for (const part of view.views) part.follow(true);
	});
	typing(term, () => current);
	printing(term);
	$("again").addEventListener("click", () => start());
	$("restart").addEventListener("click", () => start());
	// The link holds the answer and the step shown, where the latest is
	// not; framed, it opens framed. A reload keeps the run as the link
	// does.
	const embed = document.body.classList.contains("embed");
	const link = () => current && linkTo(name, other, current.typed + current.line, view.at(), embed);
	sharing(term, names, link);
	keepOnReload(link);
	await start(answers);
}
