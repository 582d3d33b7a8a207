// SPDX-License-Identifier: MIT
// What page/make-page.py says of programs that it cannot put on a page: a
// program that the tracer refuses gets the tracer's message alone, of the
// source as the teacher named it, and the status 1: a construct, or a
// variable of a type whose values the page cannot show, at the line of its
// declaration; any other failure is "make-page: <message>". Nothing goes
// to standard output.
import assert from "node:assert/strict";
import { test } from "node:test";
import { made, makePage } from "./own.mjs";

const printf = "greet_printf.cpp:13: printf, of C's standard input and output, is not supported by the trace\n";
const list = "word_list.cpp:10: a variable of type std::list<std::string> is not supported by the trace\n";
const cases = [
	{ what: "printf, which the tracer refuses", sources: ["greet_printf.cpp"], status: 1, stderr: printf },
	{
		what: "a variable of a std::list, whose values the page cannot show",
		sources: ["word_list.cpp"],
		status: 1,
		stderr: list,
	},
	{
		what: "both, beside a program that the tracer takes: each refusal, in the order given",
		sources: ["word_list.cpp", "sum_to_zero.cpp", "greet_printf.cpp"],
		status: 1,
		stderr: list + printf,
	},
	{
		what: "a program that does not compile: the compiler's error",
		sources: ["undeclared.cpp"],
		status: 1,
		stderr: new RegExp("^make-page: undeclared\\.cpp does not compile:\n" +
			"undeclared\\.cpp:12:30: error: use of undeclared identifier 'totl'"),
	},
	{
		what: "two programs of one name",
		sources: ["week2/sum_to_zero.cpp", "week3/sum_to_zero.cpp"],
		status: 2,
		stderr: "make-page: week2/sum_to_zero.cpp and week3/sum_to_zero.cpp would both be the program sum_to_zero: " +
			"a program is named after its file, so rename one of them\n",
	},
];

for (const c of cases)
	test(c.what, () => {
		const run = makePage(...c.sources, "-o", made);
		assert.equal(run.status, c.status, run.stderr);
		if (typeof c.stderr === "string") assert.equal(run.stderr, c.stderr);
		else assert.match(run.stderr, c.stderr);
		assert.equal(run.stdout, "");
	});
