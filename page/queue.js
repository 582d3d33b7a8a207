// SPDX-License-Identifier: MIT
// A session's runs, one after another: each starts once the one before has
// ended and the terminal shows what it wrote. A run that fails says so
// (`failed`), and the runs after it still come.
export class Queue {
	constructor(failed) {
		this.failed = failed;
		this.last = Promise.resolve(); // the last run queued, once it is done
	}

	// Queues `work`, and answers when it is done.
	add(work) {
		this.last = this.last.then(work).catch(this.failed);
		return this.last;
	}

	// Does `work` once the runs queued so far are done, but queues no run.
	after(work) {
		this.last.then(work);
	}

	// The runs wait for `ready` (the programs' loading): lines handed over
	// before then are the first run's. Should it fail, whoever loads says so.
	waitFor(ready) {
		this.last = this.last.then(() => ready).catch(() => {});
	}
}
