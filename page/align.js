// SPDX-License-Identifier: MIT
// Lines up the steps of one answer in two programs that run side by side
// (the calculator pair), as a diff lines up two texts: where the two run
// the same lines, they step together; where they part, the one with more
// steps there goes on alone while the other holds. No DOM: the page asks
// and shows.
//
//   const same = sameLines(sourceA, sourceB);
//   const joint = align(stepsA, stepsB, same);
//
// The steps are the page's (watching.js's stepsOf(), or runtime.js's
// look()): each has its lines ([first, last]), its kind ("reached",
// "true", "false", "case", "no case", "resumed") and, for a case, the
// line of the label it jumped to (taken).

// The longest common subsequence of `a` and `b`, arrays of integers: for
// each index of `a`, the index of `b` that it pairs with, or -1. Items
// that the other array lacks pair with none, and are set aside first: two
// answers part mostly on lines that one program has and the other lacks.
// On what is left runs Myers' O((n+m)·d) method in linear space, d being
// the number of items that pair with none: the common run at each end of
// a stretch pairs first, and the middle of a shortest edit splits what is
// left in two. Answers the same pairs for the same arrays.
export function longestCommon(a, b) {
	const pairs = new Int32Array(a.length).fill(-1);
	const [inA, inB] = [new Set(a), new Set(b)];
	const keptA = [...a.keys()].filter((i) => inB.has(a[i]));
	const keptB = [...b.keys()].filter((j) => inA.has(b[j]));
	const [x, y] = [Int32Array.from(keptA, (i) => a[i]), Int32Array.from(keptB, (j) => b[j])];
	common(x, y).forEach((j, i) => j >= 0 && (pairs[keptA[i]] = keptB[j]));
	return pairs;
}

// longestCommon() of the items that both arrays hold.
function common(a, b) {
	const pairs = new Int32Array(a.length).fill(-1);
	// Each search's furthest reach on each diagonal, forward and back; one
	// search runs at a time, so the largest stretch's room serves them all.
	const room = Math.ceil((a.length + b.length) / 2) + 2;
	const forward = new Int32Array(2 * room + 1);
	const back = new Int32Array(2 * room + 1);
	// The stretches left to pair: [aFrom, aTo, bFrom, bTo].
	const todo = [[0, a.length, 0, b.length]];
	while (todo.length) {
		let [aFrom, aTo, bFrom, bTo] = todo.pop();
		while (aFrom < aTo && bFrom < bTo && a[aFrom] === b[bFrom]) pairs[aFrom++] = bFrom++;
		while (aFrom < aTo && bFrom < bTo && a[aTo - 1] === b[bTo - 1]) pairs[--aTo] = --bTo;
		if (aFrom === aTo || bFrom === bTo) continue;
		const [x, y] = middle(a, aFrom, aTo, b, bFrom, bTo, forward, back, room);
		todo.push([x, aTo, y, bTo], [aFrom, x, bFrom, y]);
	}
	return pairs;
}

// A point that a shortest edit of a[aFrom, aTo) into b[bFrom, bTo) goes
// through, strictly inside it, found where a search from each end meets.
// The stretch has no common item at either end, and neither side is empty,
// so an edit of it takes two moves at least and the point splits it.
function middle(a, aFrom, aTo, b, bFrom, bTo, forward, back, room) {
	const n = aTo - aFrom, m = bTo - bFrom;
	const delta = n - m, odd = (delta & 1) !== 0;
	// forward[room + k]: the furthest x reached on diagonal k (x - y = k)
	// from the start; back[room + k]: the furthest reached, counted from
	// the end, on diagonal k of the stretch read backwards. -1 is unreached.
	// Only the diagonals that this stretch can reach are cleared: a long
	// answer splits into many short stretches.
	const most = Math.ceil((n + m) / 2);
	forward.fill(-1, room - most - 1, room + most + 2);
	back.fill(-1, room - most - 1, room + most + 2);
	forward[room + 1] = 0;
	back[room + 1] = 0;
	// Diagonals that ran off the stretch's right (end) or bottom (start)
	// edge are not searched again.
	let fStart = 0, fEnd = 0, bStart = 0, bEnd = 0;
	for (let d = 0; d <= most; d++) {
		for (let k = -d + fStart; k <= d - fEnd; k += 2) {
			const at = room + k;
			let x = k === -d || (k !== d && forward[at - 1] < forward[at + 1]) ? forward[at + 1] : forward[at - 1] + 1;
			let y = x - k;
			while (x < n && y < m && a[aFrom + x] === b[bFrom + y]) {
				x++;
				y++;
			}
			forward[at] = x;
			if (x > n) fEnd += 2;
			else if (y > m) fStart += 2;
			else if (odd) {
				if (reached(back, room, most, delta - k, n, m) && x >= n - back[room + delta - k]) return [aFrom + x, bFrom + y];
			}
		}
		for (let k = -d + bStart; k <= d - bEnd; k += 2) {
			const at = room + k;
			let x = k === -d || (k !== d && back[at - 1] < back[at + 1]) ? back[at + 1] : back[at - 1] + 1;
			let y = x - k;
			while (x < n && y < m && a[aTo - 1 - x] === b[bTo - 1 - y]) {
				x++;
				y++;
			}
			back[at] = x;
			if (x > n) bEnd += 2;
			else if (y > m) bStart += 2;
			else if (!odd) {
				const other = delta - k, fx = forward[room + other];
				if (reached(forward, room, most, other, n, m) && fx >= n - x) return [aFrom + fx, bFrom + fx - other];
			}
		}
	}
	// Unreachable: the two searches meet by the middle of the edit.
	throw new Error("align: the searches did not meet");
}

// Whether a search reached a point of the stretch (n by m) on diagonal
// `k`, at reach[room + k]: past `most` lie other stretches' diagonals,
// and a diagonal that ran off an edge holds a point outside.
function reached(reach, room, most, k, n, m) {
	if (Math.abs(k) > most + 1) return false;
	const x = reach[room + k];
	return x !== -1 && x <= n && x - k <= m && x - k >= 0;
}

// Which line of source A is the same line as which of source B (texts):
// the lines that a line diff of the two pairs, each line compared with its
// leading and trailing blanks trimmed, so that a line indented anew
// (a statement moved into a switch's case) is still the same line. As
// pairs [lineA, lineB], counted from 1, in order.
//
// The page's marks of the lines that differ (source.py) come from a diff
// of the lines as they are, blanks included.
export function sameLines(textA, textB) {
	const ids = new Map();
	const keys = (text) => text.split("\n").map((line) => {
		const key = line.trim();
		if (!ids.has(key)) ids.set(key, ids.size);
		return ids.get(key);
	});
	const pairs = longestCommon(keys(textA), keys(textB));
	const same = [];
	pairs.forEach((j, i) => j >= 0 && same.push([i + 1, j + 1]));
	return same;
}

// The alignment of two programs' steps of one answer (`stepsA`, `stepsB`),
// given which of their lines are the same (`same`, as sameLines() answers
// it: pairs [lineA, lineB]; each line in one pair at most).
//
// Two steps are the same step if their first lines are the same line and
// they have the same kind, and a case jumped to the same line: a loop's
// test that holds in one program and fails in the other is where the two
// part. The most steps that can be paired so, in order, are paired;
// where several ways pair as many, the same steps give the same way, and
// the steps that the two share at the start pair from the start, and those
// at the end from the end.
//
// Answers the joint steps, in order, each
//   { a: { index, moves }, b: { index, moves }, same }
// where `index` is the step of that program (from 0) shown at the joint
// step, `moves` whether that program takes the step here (else it holds
// at it), and `same` whether the two take the same step. Between two
// same steps, the steps that differ go in pairs, both moving, and then the
// program with more of them goes on while the other holds at its last
// step; a program holds at -1 (before its first step) until it takes one.
// Each step of each program moves at exactly one joint step, in order.
export function align(stepsA, stepsB, same) {
	const toA = new Map(same.map(([lineA, lineB]) => [lineB, lineA]));
	const paired = new Set(same.map(([lineA]) => lineA));
	// Each line as a number that two same lines share: A's own number, or,
	// for a line of B, that of A's line that is the same; a line with no
	// same line in the other gets one of its own, below 0.
	const lineOfA = (line) => (paired.has(line) ? line : -2 * line - 1);
	const lineOfB = (line) => toA.get(line) ?? -2 * line - 2;
	const ids = new Map();
	const keys = (steps, lineOf) =>
		Int32Array.from(steps, (step) => {
			const key = `${lineOf(step.lines[0])} ${step.kind} ${step.kind === "case" ? lineOf(step.taken) : ""}`;
			if (!ids.has(key)) ids.set(key, ids.size);
			return ids.get(key);
		});
	const pairs = longestCommon(keys(stepsA, lineOfA), keys(stepsB, lineOfB));
	const joint = [];
	let i = 0, j = 0;
	// The steps that differ, up to A's step `aTo` and B's `bTo`.
	const differ = (aTo, bTo) => {
		while (i < aTo || j < bTo) {
			const aMoves = i < aTo, bMoves = j < bTo;
			joint.push({ a: { index: aMoves ? i : i - 1, moves: aMoves }, b: { index: bMoves ? j : j - 1, moves: bMoves }, same: false });
			if (aMoves) i++;
			if (bMoves) j++;
		}
	};
	pairs.forEach((to, from) => {
		if (to < 0) return;
		differ(from, to);
		joint.push({ a: { index: i++, moves: true }, b: { index: j++, moves: true }, same: true });
	});
	differ(stepsA.length, stepsB.length);
	return joint;
}
