// SPDX-License-Identifier: MIT
// The marks of the source, for a class before a projector: a key in words
// beside the source, marks that differ in shape as well as in colour, each
// standing out by 3:1 or more from every background it sits on, the pair's
// shade included, in the light theme and in the dark one that follows the
// system's preference.
import assert from "node:assert/strict";
import { test } from "node:test";
import { programPage, visit } from "./page.mjs";

// Each mark of the pair's sources after an answer, with its colour and the
// backgrounds that it sits on, as the page shows them; and the key.
function marks() {
	const rgb = (text) => {
		const [r, g, b, a = 1] = text.match(/[\d.]+/g).map(Number);
		return { r, g, b, a };
	};
	const luminance = ({ r, g, b }) =>
		[r, g, b].map((c) => ((c /= 255) <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4)).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
	const contrast = (x, y) => {
		const [a, b] = [luminance(rgb(x)), luminance(rgb(y))].sort((p, q) => q - p);
		return (a + 0.05) / (b + 0.05);
	};
	// A line's background: its own, or the page's where it has none.
	const page = getComputedStyle(document.body).backgroundColor;
	const background = (e) => {
		const colour = getComputedStyle(e).backgroundColor;
		return rgb(colour).a === 0 ? page : colour;
	};
	// The colour of a shadow that draws a bar: the first of the shadow's
	// colours whose offset is `side` ("left" or "right").
	const bar = (e, side) => {
		const shadows = getComputedStyle(e).boxShadow.split(/,(?![^(]*\))/);
		const found = shadows.find((s) => s.includes("inset") && (side === "left" ? !/\) -/.test(s) : /\) -/.test(s)));
		return found?.match(/rgba?\([^)]*\)/)[0] ?? null;
	};
	const lines = [...document.querySelectorAll("#sources .line")];
	const found = [];
	for (const line of lines) {
		const where = `line ${line.dataset.line} of ${line.closest("[data-program]").dataset.program}`;
		const behind = background(line);
		if (line.hasAttribute("data-ran")) {
			const colour = bar(line, "left");
			found.push({ mark: "ran", where, shape: colour ? "bar at the left" : "none", contrast: colour ? contrast(colour, behind) : 0 });
		}
		if (line.tagName === "MARK") {
			const colour = bar(line, "right");
			found.push({ mark: "differs", where, shape: colour ? "bar at the right" : "none", contrast: colour ? contrast(colour, behind) : 0 });
		}
		const boxed = ["now", "holds", "waits"].find((name) => line.hasAttribute(`data-${name}`));
		if (boxed) {
			const style = getComputedStyle(line);
			found.push({
				mark: boxed,
				where,
				shape: `${style.outlineStyle} box, ${getComputedStyle(line, "::after").content}`,
				contrast: contrast(style.outlineColor, behind),
			});
		}
	}
	const key = [...document.querySelectorAll(".key li")].map((li) => li.textContent);
	// The shades of a line that ran, of one that differs, and of one that
	// does both: its own colour, and that of each shadow wide enough to
	// shade more than a bar.
	const shade = (selector) => {
		const style = getComputedStyle(document.querySelector(`#sources ${selector}`));
		const wide = style.boxShadow.split(/,(?![^(]*\))/).filter((s) => Math.abs(parseFloat(s.replace(/rgba?\([^)]*\)/, ""))) > 10);
		return [style.backgroundColor, ...wide.map((s) => s.match(/rgba?\([^)]*\)/)[0])].filter((c) => rgb(c).a > 0);
	};
	const shades = { ran: shade("span.line[data-ran]"), differs: shade("mark.line:not([data-ran])"), both: shade("mark.line[data-ran]") };
	return { found, key, shades, dark: matchMedia("(prefers-color-scheme: dark)").matches };
}

for (const scheme of ["light", "dark"])
	test(`in the ${scheme} theme, each mark differs in shape and stands out by 3:1 or more from the background it sits on; a key says what each means`, () =>
		visit(
			`${programPage("calc_ladder")}&with=calc_switch&input=7%0A2%0A4%0A`,
			async (tab) => {
				await tab.poll(
					"what ran for the third answer",
					() => document.querySelectorAll('#answers [data-answer="3"]').length === 1 && document.querySelector("[data-waits]") !== null);
				await tab.waiting();
				// On to a joint step where one program holds while the other
				// steps: the ladder tests its cases while the switch has jumped.
				await tab.click("next");
				for (let k = 0; k < 40 && !(await tab.evaluate(() => document.querySelector("[data-holds]") !== null)); k++) await tab.click("next");
				const { found, key, shades, dark } = await tab.evaluate(marks);
				assert.equal(dark, scheme === "dark");
				// A line that ran and differs shows both shades.
				assert.equal(shades.ran.length, 1, JSON.stringify(shades));
				assert.equal(shades.differs.length, 1, JSON.stringify(shades));
				assert.deepEqual(shades.both, [...shades.ran, ...shades.differs]);
				for (const kind of ["ran", "differs", "now", "holds"]) assert.ok(found.some((f) => f.mark === kind), `no line marked ${kind}`);
				// A line that ran in which the ladder differs: the dispatch.
				assert.ok(found.some((f) => f.mark === "ran" && found.some((g) => g.mark === "differs" && g.where === f.where)));
				for (const f of found) {
					assert.ok(f.contrast >= 3, `${f.mark} on ${f.where}: a contrast of ${f.contrast.toFixed(2)}`);
					assert.notEqual(f.shape, "none", `${f.mark} on ${f.where} has no shape of its own`);
				}
				assert.ok(found.filter((f) => f.mark === "now").every((f) => /double box, .*this step/.test(f.shape)));
				assert.ok(found.filter((f) => f.mark === "holds").every((f) => /dashed box, .*holds/.test(f.shape)));
				assert.deepEqual(key, [
					"\u25B8 12 ran for this answer",
					"\u25C0 waits here where the program waits",
					"\u25C0 this step the step shown",
					"\u25C0 holds holds while the other program steps",
					"shaded differs between calc_ladder and calc_switch",
				]);
			},
			{ viewport: { width: 1280, height: 800, deviceScaleFactor: 1 }, scheme }));
