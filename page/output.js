// SPDX-License-Identifier: MIT
// What the first program of a session wrote, in its terminal: the pieces
// given to the terminal, standard error in red; where in the terminal its
// steps began and ended writing; and the boxes drawn around what the step
// shown wrote (record.js's look()), a box for each row.
export class Output {
	// `drawing`: the session's Drawing of `term`.
	constructor(term, drawing) {
		this.term = term;
		this.drawing = drawing;
		// "out:N" or "err:N", an offset in that stream, to {start, end},
		// each a terminal's line (a marker) and column: where the text from
		// that offset begins, and where the text up to it ends. The echo of
		// an answer may stand between the two.
		this.places = new Map();
		this.boxes = []; // {decoration, marker, x, width}
	}

	// Gives the terminal `bytes`, the piece of standard error (`error`) or
	// output from its offset `at`, and notes where in the terminal each
	// offset of `ends` within it falls. The pieces go in at once, each note
	// after its piece: the terminal calls back in order, as it takes each
	// in.
	write(bytes, error, at, ends) {
		const stream = error ? "err" : "out";
		const cuts = [...ends].filter((end) => end >= at && end <= at + bytes.length).sort((a, b) => a - b);
		if (error) this.drawing.write("\x1b[31m");
		this.drawing.queue(() => {
			if (this.drawing.stopped) return;
			let done = 0;
			for (const cut of cuts) {
				if (cut - at > done) this.term.write(bytes.subarray(done, cut - at));
				done = cut - at;
				this.term.write("", () => {
					const place = { marker: this.term.registerMarker(0), x: this.term.buffer.active.cursorX };
					const key = `${stream}:${cut}`;
					const known = this.places.get(key);
					if (known && known.start !== known.end) known.start.marker.dispose();
					this.places.set(key, { start: place, end: known?.end ?? place });
				});
			}
			if (done < bytes.length) this.term.write(bytes.subarray(done));
		});
		if (error) this.drawing.write("\x1b[39m");
	}

	// Boxes what `step` wrote, where the terminal still holds it; null takes
	// the boxes away.
	box(step) {
		for (const { decoration, marker } of this.boxes.splice(0)) {
			decoration?.dispose();
			marker.dispose();
		}
		if (!step) return;
		const buffer = this.term.buffer.active;
		const cols = this.term.cols;
		for (const [stream, [begin, end]] of [["out", step.out], ["err", step.err]]) {
			const from = this.places.get(`${stream}:${begin}`)?.start, to = this.places.get(`${stream}:${end}`)?.end;
			if (begin === end || !from || !to || from.marker.line < 0 || to.marker.line < 0) continue;
			for (let line = from.marker.line; line <= to.marker.line; line++) {
				const x = line === from.marker.line ? from.x : 0;
				const width = (line === to.marker.line ? Math.min(to.x, cols) : cols) - x;
				if (x >= cols || width <= 0) continue;
				const marker = this.term.registerMarker(line - buffer.baseY - buffer.cursorY);
				const decoration = this.term.registerDecoration({ marker, x, width });
				decoration?.onRender((element) => element.classList.add("wrote"));
				this.boxes.push({ decoration, marker, x, width });
			}
		}
	}
}
