// SPDX-License-Identifier: MIT
// A link's answers, typed into a session (session.js) as a person would:
// each line once the program waits for it, and a last line without its
// line end, but without Enter. Meanwhile the session's `replaying` says
// how far it is, {at, of}: the line being typed and how many there are.
// It stops where the program ends, is stopped, or is replaced.
export async function replay(session, answers) {
	const lines = answers.match(/[^\n]*\n|[^\n]+$/g) ?? [];
	for (const [i, line] of lines.entries()) {
		await session.waits();
		if (session.state !== "waiting") break;
		session.replaying = { at: i + 1, of: lines.length };
		session.type(line.endsWith("\n") ? `${line.slice(0, -1)}\r` : line, true);
	}
	await session.waits();
	session.replaying = null;
	// The status no longer says that the answers are being typed.
	if (session.state === "waiting") session.set("waiting");
}
