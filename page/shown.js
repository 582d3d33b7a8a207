// SPDX-License-Identifier: MIT
// What the page shows of a session, as one value, and how each message
// changes it: no page, no session, no timers (view.js renders it).
//
// {answer, step}: `answer`, the answer chosen (from 1; 0 is before the
// first), or null to follow the latest; `step`, one of its steps (from 0),
// or null for where the program waits.
export const initial = Object.freeze({ answer: null, step: null });

// The state after `message`:
//   {kind: "latest"}: back to the present, the latest answer where the
//     program waits;
//   {kind: "pick", answer, step, latest}: `answer` and its `step` (null by
//     default), `latest` the number of answers, which follows the latest
//     when `answer` is it;
//   {kind: "step", by, count}: the next step (`by` 1) or the one before
//     (-1) of an answer of `count` steps; past the last, or before the
//     first from where the program waits, where it waits.
export function update(state, message) {
	switch (message.kind) {
		case "latest":
			return initial;
		case "pick":
			return { answer: message.answer === message.latest ? null : message.answer, step: message.step ?? null };
		case "step": {
			const { by, count } = message;
			if (!count) return state;
			const at = state.step === null ? (by > 0 ? -1 : count) : state.step;
			return { ...state, step: at + by >= count ? null : Math.max(0, at + by) };
		}
		default:
			throw new Error(`no message is of the kind ${message.kind}`);
	}
}

// The answer shown, of `latest` answers: the one chosen, or the latest.
export const answerOf = (state, latest) => (state.answer === null || state.answer > latest ? latest : state.answer);

// What a link says is shown (address.js): an answer, and a step of it
// ("3.7", each from 1 but the answer 0, before the first); or null, for
// the latest answer where the program waits.
export function atOf(state, latest) {
	const answer = state.answer ?? (state.step === null ? null : latest);
	return answer === null ? null : `${answer}${state.step === null ? "" : `.${state.step + 1}`}`;
}

// What a link's `at` asks to be shown: {answer, step}, or null.
export function parseAt(at) {
	const [, answer, step] = at?.match(/^(\d+)(?:\.(\d+))?$/) ?? [];
	return answer === undefined ? null : { answer: Number(answer), step: step ? Number(step) - 1 : null };
}
