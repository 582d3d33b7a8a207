// SPDX-License-Identifier: MIT
// The markers that a watched copy calls (watch.py), and what they know of
// main's variables: each marker adds a step to the record, or notes what
// a condition came out as, or where a variable is and whether it is set.
// Values are read again from each variable's address at each step, and
// before each line that the program reads: so writes through pointers,
// references and library calls reach the record too. A variable is read
// only while it is declared, alive and set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>

#include "record.hpp"
#include "show.hpp"

namespace watch {

// What the markers know of each of main's variables: where it is, how to
// show it, and whether it is declared in this pass and set.
struct Live {
	const void *address = nullptr;
	std::size_t size = 0;
	void (*shown)(Text &, const void *) = nullptr;
	bool declared = false, set = false;
};

inline Live live[WATCH_VARIABLES];
// The out arguments of a call: addresses that it may write to. The
// variable that holds one is set once the call is over, at the next step.
inline const void *out_arguments[8];
inline u32 out_argument_count = 0;
inline u32 pending_switch = 0; // 1 + the step of a switch that has not yet jumped
// 1 + the site that the program reached last, 0 before any: once a
// function of the source returns, the statement that called it goes on.
inline u32 running_site = 0;

// The variable that holds `address`, if one of main's in scope does.
inline int holder_of(const void *address)
{
	const auto at = reinterpret_cast<std::uintptr_t>(address);
	for (int i = 0; i < WATCH_VARIABLES; i++) {
		const auto begin = reinterpret_cast<std::uintptr_t>(live[i].address);
		if (live[i].declared && at >= begin && at < begin + live[i].size)
			return i;
	}
	return -1;
}

// A pointer shows the variable that it points into, or "?".
inline void show_pointer(Text &t, const void *address)
{
	const int i = holder_of(address);
	t.add("\xe2\x86\x92 "); // an arrow
	if (i < 0) {
		t.add("?");
		return;
	}
	t.add(watch_variables[i].name);
	const auto offset =
		reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(live[i].address);
	if (offset) {
		char number[24];
		const auto r = std::to_chars(number, number + sizeof number, offset);
		t.add(" + ");
		t.add(number, static_cast<std::size_t>(r.ptr - number));
		t.add(" bytes");
	}
}

// What the program wrote to [address, address + size): the variables that
// hold any of it are set.
inline void note_written(const void *address, std::size_t size)
{
	const auto at = reinterpret_cast<std::uintptr_t>(address);
	for (auto &v : live) {
		const auto begin = reinterpret_cast<std::uintptr_t>(v.address);
		if (v.declared && at < begin + v.size && begin < at + size)
			v.set = true;
	}
}

inline u32 answers_begun = 0; // a condition's step is in the answer it began in

// Starts the next answer's record once the reader has taken the last: it
// begins where the last one waited.
inline void start_answer_if_taken()
{
	Record &r = watch_record;
	if (!r.taken)
		return;
	r.taken = 0;
	answers_begun++;
	r.steps = r.steps_lost = r.changes = r.changes_lost = r.text_used = 0;
	std::memset(r.ran, 0, sizeof r.ran);
	if (r.last_site) {
		r.step[r.steps++] = Step{static_cast<u16>(r.last_site - 1), Kind::resumed, 0, 0, 0, r.out, r.err};
		r.ran[r.last_site - 1] = 1;
	}
}

// Notes what changed since the last look, as the last step's doing. Only
// variables that are declared, and so alive, are read.
inline void note_values()
{
	start_answer_if_taken();
	Record &r = watch_record;
	if (r.skip_values)
		return;
	for (u32 i = 0; i < WATCH_VARIABLES; i++) {
		Text t;
		const State state = !live[i].declared ? State::not_declared : live[i].set ? State::set : State::not_set;
		if (state == State::set)
			live[i].shown(t, live[i].address);
		Value &now = r.value[i];
		if (now.state == state && now.length == t.length && std::memcmp(now.text, t.bytes, t.length) == 0)
			continue;
		now.state = state;
		now.length = static_cast<u16>(t.length);
		std::memcpy(now.text, t.bytes, t.length);
		if (r.steps == 0 || r.steps_lost)
			continue;
		if (r.changes == change_limit || r.text_used + t.length > text_space) {
			r.changes_lost++;
			continue;
		}
		std::memcpy(r.text + r.text_used, t.bytes, t.length);
		r.change[r.changes++] = Change{r.steps - 1, static_cast<u16>(i), state, 0, r.text_used, t.length};
		r.text_used += t.length;
	}
}

// The variable numbered `i` is gone: its scope or its pass is over, and
// its place may soon hold the next pass's. Its address is forgotten: no
// pointer to what has ended is kept.
inline void undeclared(unsigned i) { live[i] = Live{}; }

// The program reaches `site`. At a site of main, the calls that took an
// out argument are over, and the variables whose scope does not hold the
// site are gone, should the program come back into their scope past their
// declaration (not set in this pass). What the step before did is noted.
// Every path out of a scope passes a note_values() or a step before it, so
// what a variable last held is noted while it is alive.
inline void arrive_at(unsigned site)
{
	start_answer_if_taken();
	running_site = site + 1;
	if (!watch_sites[site].in_main) {
		note_values();
		return;
	}
	for (u32 i = 0; i < out_argument_count; i++)
		note_written(out_arguments[i], 1);
	out_argument_count = 0;
	for (u32 i = 0; i < WATCH_VARIABLES; i++)
		if (site < watch_variables[i].first_site || site > watch_variables[i].last_site)
			undeclared(i);
	note_values();
}

// Adds a step; answers its number, or step_limit past the limit.
inline u32 add_step(unsigned site, Kind kind)
{
	Record &r = watch_record;
	r.ran[site] = 1;
	r.last_site = site + 1;
	if (watch_sites[site].in_main)
		r.last_main_site = site + 1;
	if (r.steps == step_limit) {
		r.steps_lost++;
		return step_limit;
	}
	r.step[r.steps] = Step{static_cast<u16>(site), kind, 0, 0, 0, r.out, r.err};
	return r.steps++;
}

// The program reached the statement at `site`, or a for's increment: a
// step. A switch before it that jumped to no label took no case.
inline void reached(unsigned site)
{
	arrive_at(site);
	Record &r = watch_record;
	if (pending_switch) {
		if (pending_switch <= r.steps)
			r.step[pending_switch - 1].kind = Kind::no_case;
		pending_switch = 0;
	}
	add_step(site, Kind::reached);
}

// A function of the source that the statement at `site` called has
// returned: the statement goes on, a step of its own.
inline void call_returned(unsigned site)
{
	arrive_at(site);
	add_step(site, Kind::resumed);
}

// Made first in each watched function but main; ended last, once the
// function has returned, its value made and its variables gone: then the
// statement that called it goes on, at the site that it had reached. The
// call and its value are left as they were, and so is the life of each
// temporary. A function of the source called before main, or called by
// the compiler (constexpr), has no caller here.
class Frame {
	u32 caller;

public:
	constexpr Frame() noexcept : caller(std::is_constant_evaluated() ? 0 : running_site) {}
	Frame(const Frame &) = delete;
	Frame &operator=(const Frame &) = delete;
	constexpr ~Frame()
	{
		if (caller)
			call_returned(caller - 1);
	}
};

// A case or default label at `site` is reached: a switch's jump, or a fall
// from the case before.
inline void reached_label(unsigned site)
{
	const u32 from = pending_switch;
	pending_switch = 0;
	if (from && from <= watch_record.steps) {
		watch_record.step[from - 1].kind = Kind::case_taken;
		watch_record.step[from - 1].case_site = static_cast<u16>(site);
	}
	reached(site);
}

// The conditions being evaluated, innermost last: a condition may call a
// function that has conditions of its own.
struct Evaluation {
	u32 answers_begun, step;
};
inline Evaluation evaluations[64];
inline u32 evaluation_depth = 0;

// The condition at `site` is about to be evaluated: on its statement's
// step, if that is the last, or on a step of its own. What its evaluation
// changes is that step's.
inline void before_condition(unsigned site)
{
	arrive_at(site);
	Record &r = watch_record;
	const bool joins = r.steps && !r.steps_lost && r.step[r.steps - 1].site == site &&
			   r.step[r.steps - 1].kind == Kind::reached;
	const u32 at = joins ? r.steps - 1 : add_step(site, Kind::reached);
	if (evaluation_depth < std::size(evaluations))
		evaluations[evaluation_depth] = Evaluation{answers_begun, at};
	evaluation_depth++;
}

// The condition at `site` came out as `kind`: its step says so. Answers
// the step's number, or step_limit.
inline u32 record_outcome(unsigned site, Kind kind)
{
	note_values();
	Record &r = watch_record;
	u32 at = step_limit;
	if (evaluation_depth > 0 && --evaluation_depth < std::size(evaluations) &&
	    evaluations[evaluation_depth].answers_begun == answers_begun)
		at = evaluations[evaluation_depth].step;
	else // a read in the condition began another answer, at the read's step
		for (u32 s = r.steps; s-- > 0 && at == step_limit;)
			if (r.step[s].site == site)
				at = s;
	if (at == step_limit && !r.steps_lost)
		at = add_step(site, kind);
	if (at < r.steps)
		r.step[at].kind = kind;
	return at;
}

// The condition at `site`, evaluated: its step says whether it came out
// true or false.
template <class C> bool outcome(unsigned site, C &&condition)
{
	const bool b = static_cast<bool>(condition);
	record_outcome(site, b ? Kind::came_true : Kind::came_false);
	return b;
}

// A condition that is a bool already, taken as a value: a temporary would
// hide from the compiler that `(watch::outcome(S, true), true)` is true.
inline bool outcome(unsigned site, bool condition)
{
	record_outcome(site, condition ? Kind::came_true : Kind::came_false);
	return condition;
}

// A condition variable's value, as its type `T`, which gives the
// condition's outcome.
template <class T, class E> T outcome_as(unsigned site, E &&value)
{
	T v = static_cast<E &&>(value);
	outcome(site, v);
	return v;
}

// The value that the switch at `site` is on, as it was, not copied: the
// label that it jumps to says which case it took (reached_label()).
template <class T> T &&switch_on(unsigned site, T &&value)
{
	const u32 at = record_outcome(site, Kind::reached);
	pending_switch = at < watch_record.steps ? at + 1 : 0;
	return static_cast<T &&>(value);
}

// The variable numbered `i` is `v`, whose declaration has just run and
// given it no value: taken by a reference to what may change, which is
// not read here.
template <class T> void declared_unset(unsigned i, T &v)
{
	live[i].address = std::addressof(v);
	live[i].size = sizeof(T);
	live[i].shown = [](Text &t, const void *address) { show(t, *static_cast<const T *>(address)); };
	live[i].declared = true;
	live[i].set = false;
}

// The variable numbered `i` is `v`, whose declaration has just given it a
// value.
template <class T> void declared_set(unsigned i, T &v)
{
	declared_unset(i, v);
	live[i].set = true;
}

// An assignment's result: the object that it set.
template <class T> T &assigned(T &object)
{
	note_written(std::addressof(object), sizeof(T));
	return object;
}

// `in >> target`, which sets `target` if it works. A failed extraction may
// leave it as it was: a variable set before keeps its value, one that was
// not stays so.
template <class S, class T> decltype(auto) extract(S &&in, T &&target)
{
	decltype(auto) result = (static_cast<S &&>(in) >> target);
	if (!in.fail())
		note_written(std::addressof(target), sizeof target);
	return result;
}

// An argument through which a call may write: a pointer or a reference.
template <class T> T &&out_argument(T &&argument)
{
	const void *address;
	if constexpr (std::is_pointer_v<std::remove_reference_t<T>>)
		address = argument;
	else
		address = std::addressof(argument);
	if (out_argument_count < std::size(out_arguments))
		out_arguments[out_argument_count++] = address;
	else
		note_written(address, 1);
	return static_cast<T &&>(argument);
}

// A variable that a macro's use may set: lent, as to a call.
template <class T> void lent(T &variable) { out_argument(std::addressof(variable)); }

} // namespace watch
