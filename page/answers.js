// SPDX-License-Identifier: MIT
// The list of the answers typed (#answers), each an option to choose, by a
// click or with the arrow keys: the page then shows what ran for it
// (view.js), and marks here the answer shown.
export class Answers {
	constructor(list, chosen) {
		this.list = list;
		this.chosen = chosen; // called with the number of the answer chosen, from 1
		this.marked = 0; // the answer marked as shown
		list.addEventListener("click", (e) => {
			const option = e.target.closest("[data-answer]");
			if (option) this.chosen(Number(option.dataset.answer));
		});
		list.addEventListener("keydown", (e) => {
			const count = list.children.length;
			const to = { ArrowUp: this.marked - 1, ArrowLeft: this.marked - 1, ArrowDown: this.marked + 1, ArrowRight: this.marked + 1, Home: 1, End: count }[e.key];
			if (to === undefined || !count) return;
			e.preventDefault();
			this.chosen(Math.min(count, Math.max(1, to)));
		});
	}

	// Shows `answers` (the lines handed over), with those that the program
	// has not read said so, and `shown` marked.
	update(answers, read, shown) {
		while (this.list.children.length > answers.length) this.list.lastElementChild.remove();
		answers.forEach((answer, i) => {
			let option = this.list.children[i];
			if (!option) {
				option = document.createElement("li");
				option.setAttribute("role", "option");
				option.dataset.answer = String(i + 1);
				this.list.append(option);
			}
			const text = answer.endsWith("\n") ? answer.slice(0, -1) : answer;
			const label = answer === "" ? "end of input (Ctrl-D)" : text.trim() === "" ? "an empty line" : text;
			// Only what changed is written: a long run has many answers.
			const said = `${i + 1}. ${label}${answer && !answer.endsWith("\n") ? " (Ctrl-D)" : ""}${
				i < read ? "" : " \u2014 not read yet"}`;
			if (option.textContent !== said) option.textContent = said;
		});
		// No list until there is an answer in it: a listbox holds options.
		this.list.hidden = answers.length === 0;
		if (answers.length) this.list.setAttribute("role", "listbox");
		else this.list.removeAttribute("role");
		this.mark(shown);
	}

	// Marks `answer` as shown, and gives it the focus.
	focus(answer) {
		this.mark(answer);
		this.list.children[answer - 1]?.focus();
	}

	mark(shown) {
		this.marked = shown;
		[...this.list.children].forEach((option, i) => {
			const chosen = String(i + 1 === shown);
			if (option.getAttribute("aria-selected") === chosen) return;
			option.setAttribute("aria-selected", chosen);
			option.tabIndex = chosen === "true" ? 0 : -1;
		});
	}
}
