// SPDX-License-Identifier: MIT
// What a session does, which the page shows:
//   starting: the program is being fetched and compiled;
//   running: a run of it is under way;
//   waiting: it waits for a line;
//   stopping: Ctrl-C was pressed, and the lines handed over before it go
//     to the program first;
//   ended, stopped (by Ctrl-C), failed: it is over;
//   gone: another session has taken the page's place. It changes nothing
//     on the page any more, and no state comes after it.
export const over = new Set(["ended", "stopped", "failed", "gone"]);

// A session's state, and those who wait for it to come to rest: the program
// waits for a line, or is over.
export class State {
	constructor() {
		this.now = "starting";
		this.idle = []; // called once the program waits, or is over
	}

	get over() {
		return over.has(this.now);
	}

	// Changes to `state`, and answers whether it changed: once gone, it
	// stays gone.
	set(state) {
		if (this.now === "gone") return false;
		this.now = state;
		if (state === "waiting" || this.over) for (const resolve of this.idle.splice(0)) resolve();
		return true;
	}

	// Resolves once the program waits for a line, or is over. A session
	// that stops goes on to be over.
	waits() {
		if (this.now === "waiting" || this.over) return Promise.resolve();
		return new Promise((resolve) => this.idle.push(resolve));
	}
}
