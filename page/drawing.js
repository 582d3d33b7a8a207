// SPDX-License-Identifier: MIT
// What a session gives its terminal, in order: text, and work that reads
// the terminal once it has taken in all that came before. xterm takes text
// in at its own pace, and calls back in order as it takes each piece in.
// Once stopped (another session has the terminal), nothing more is given.
export class Drawing {
	constructor(term) {
		this.term = term;
		this.done = Promise.resolve(); // what the terminal was given, in order
		this.stopped = false;
	}

	// Does `work` after all that was queued before, and before what is
	// queued after. `work` gives the terminal what it will, in its turn.
	queue(work) {
		this.done = this.done.then(work);
	}

	// Gives the terminal `text`, after all it was given before.
	write(text) {
		this.queue(() => {
			if (!this.stopped) this.term.write(text);
		});
	}

	// Does `work` with the terminal once it has taken in all it was given
	// before, and before what it is given after: `work` may read the
	// cursor's place.
	draw(work) {
		this.queue(
			() =>
				new Promise((resolve) =>
					this.term.write("", () => {
						if (!this.stopped) work();
						resolve();
					})));
	}

	// Resolves once the terminal shows all that it was given.
	settled() {
		this.queue(() => new Promise((resolve) => this.term.write("", resolve)));
		return this.done;
	}

	stop() {
		this.stopped = true;
	}
}
