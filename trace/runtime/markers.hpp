// SPDX-License-Identifier: MIT
// The markers that a watched copy calls (watch.py), and what they know of
// main's variables: each marker adds a step to the record, or notes what
// a condition came out as, or where a variable is and whether it is set.
// Values are read again from each variable's address at each step, and
// before each read of standard input: so writes through pointers,
// references and library calls reach the record too. A variable is read
// only while it is declared, alive and set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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
// 1 + the site of the passes of a range-for that a break leaves.
inline u32 leaving_range = 0;
// 1 + the site that the program reached last, 0 before any: once a
// function of the source returns, the statement that called it goes on.
inline u32 running_site = 0;

// The variable that holds `address`, if one of main's in scope does; or
// else the one that ends there, as a walk over an array ends one past its
// last element.
inline int holder_of(const void *address)
{
	const auto at = reinterpret_cast<std::uintptr_t>(address);
	int ends_here = -1;
	for (int i = 0; i < WATCH_VARIABLES; i++) {
		const auto begin = reinterpret_cast<std::uintptr_t>(live[i].address);
		if (live[i].declared && at >= begin && at < begin + live[i].size)
			return i;
		if (live[i].declared && at == begin + live[i].size && ends_here < 0)
			ends_here = i;
	}
	return ends_here;
}

// A pointer shows the variable that it points into, or one past, or "?".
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
// hold any of it are set. Not inlined, as each assignment calls it.
[[gnu::noinline]] inline void note_written(const void *address, std::size_t size)
{
	const auto at = reinterpret_cast<std::uintptr_t>(address);
	for (auto &v : live) {
		const auto begin = reinterpret_cast<std::uintptr_t>(v.address);
		if (v.declared && at < begin + v.size && begin < at + size)
			v.set = true;
	}
}

// Once main has returned, or the program exits, main's variables are gone:
// a destructor of the source that runs then, a global's, must not read
// them, and the record keeps what they last held. A handler that
// std::atexit() takes once main has begun runs before the globals made
// before main are destroyed.
inline bool main_began = false, main_ended = false;
inline void end_main() noexcept { main_ended = true; }

inline u32 answers_begun = 0; // a condition's step is in the answer it began in

// A switch that jumped to no label took no case: the first marker after
// it, a read, or the program's end knows, and says so on its step, while
// that step is still in the record.
inline void settle_switch()
{
	const u32 from = pending_switch;
	pending_switch = 0;
	if (from && from <= watch_record.steps)
		watch_record.step[from - 1].kind = Kind::no_case;
}

// Starts the next answer's record once the reader has taken the last: it
// begins where the last one waited. A read that follows the one taken with
// no marker between (a line already begun goes on) begins it too: its
// answer then holds that step alone. Every marker calls it: one copy, out
// of line, keeps a program with many markers small.
[[gnu::noinline]] inline void start_answer_if_taken()
{
	settle_switch();
	Record &r = watch_record;
	if (!r.taken)
		return;
	r.taken = 0;
	answers_begun++;
	r.steps = r.steps_lost = r.changes = r.changes_lost = r.text_used = 0;
	r.lost_out = r.lost_err = 0;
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
	if (r.skip_values || main_ended)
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
// pointer to what has ended is kept. Not inlined: each marker that ends a
// scope would hold a copy.
[[gnu::noinline]] inline void undeclared(unsigned i) { live[i] = Live{}; }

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
	if (watch_sites[site].in_main && !main_began) {
		main_began = true;
		// It fails only with no room, and the language promises room for 32.
		static_cast<void>(std::atexit(end_main));
	}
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
		if (!r.steps_lost) {
			r.lost_out = r.out;
			r.lost_err = r.err;
		}
		r.steps_lost++;
		return step_limit;
	}
	r.step[r.steps] = Step{static_cast<u16>(site), kind, 0, 0, 0, r.out, r.err};
	return r.steps++;
}

// The markers that may stand in a function of the program other than main
// are constexpr: as the compiler evaluates a constexpr function, they do
// nothing, and the function is the program's own.

// The program reached the statement at `site`, or a for's increment: a
// step.
constexpr void reached(unsigned site)
{
	if (std::is_constant_evaluated())
		return;
	arrive_at(site);
	add_step(site, Kind::reached);
}

// The range-for whose passes' site is `site` tests whether it has an
// element left: it does, and the pass begins, a step that says so.
inline void range_goes_on(unsigned site)
{
	arrive_at(site);
	add_step(site, Kind::came_true);
}

// The break at `site` leaves the range-for whose passes' site is `loop`: a
// step, and the loop's end that follows (range_ended()) is no test.
inline void leaves_range(unsigned site, unsigned loop)
{
	reached(site);
	leaving_range = loop + 1;
}

// The range-for whose passes' site is `site` is over, and the variables
// numbered `gone`, its own, with it: its test came out false, a step of its
// own, unless a break left it.
inline void range_ended(unsigned site, std::initializer_list<unsigned> gone)
{
	for (const unsigned i : gone)
		undeclared(i);
	if (leaving_range == site + 1) {
		leaving_range = 0;
		return;
	}
	arrive_at(site);
	add_step(site, Kind::came_false);
}

// A scope of main's variables ends. Those numbered `ended`, of the scopes
// within it, are over already: they are gone. What the rest last held is
// noted while they are alive; then those numbered `ending`, whose scope
// this is, are gone too. No marker reads them again.
inline void scope_ends(std::initializer_list<unsigned> ended, std::initializer_list<unsigned> ending)
{
	for (const unsigned i : ended)
		undeclared(i);
	note_values();
	for (const unsigned i : ending)
		undeclared(i);
}

// A function of the source that the statement at `site` called has
// returned: the statement goes on, a step of its own. A call that ran
// none, as a library's may not, leaves the statement's step the last: it
// goes on in that step.
constexpr void call_returned(unsigned site)
{
	if (std::is_constant_evaluated())
		return;
	arrive_at(site);
	const Record &r = watch_record;
	if (r.steps && !r.steps_lost && r.step[r.steps - 1].site == site && r.step[r.steps - 1].kind != Kind::resumed)
		return;
	add_step(site, Kind::resumed);
}

// 1 + the site whose statement gave the library a function or an object
// of the source, which the library may call back.
inline u32 lending_site = 0;

// An argument of a call of the library that gives it a function or an
// object of the source: the statement's site is noted, the argument passed
// on as it is.
template <class T> constexpr T &&given(T &&argument)
{
	if (!std::is_constant_evaluated())
		lending_site = running_site;
	return static_cast<T &&>(argument);
}

// A function of the source is called from the site `site + 1` names, if
// any: its Frame's caller, answered. Where that site gave the library a
// function of the source (given()), and the last step is that site's,
// going on after a call, with nothing written or changed since, it is
// taken back: the library calls back again before the statement goes on,
// as std::sort calls its comparator. The statement goes on once the last
// call back has returned.
inline u32 call_begins(u32 site)
{
	Record &r = watch_record;
	if (!site || main_ended)
		return 0;
	if (site == lending_site && !r.taken && r.steps > 1 && !r.steps_lost) {
		const Step &last = r.step[r.steps - 1];
		const bool changed = r.changes && watch_record.change[r.changes - 1].step == r.steps - 1;
		if (last.kind == Kind::resumed && last.site == site - 1 && last.out == r.out && last.err == r.err &&
		    !changed)
			r.steps--;
	}
	return site;
}

// The callers of the constructors whose initialisers have begun, and
// whose bodies have not: an initialiser's marker runs before the body's
// Frame, which takes its caller from here. Constructors in initialisers
// nest, innermost last; past the limit, the depth wraps round.
inline u32 entries[evaluation_limit];
inline u32 entry_depth = 0;

// A constructor's first initialiser begins: the site that called it is
// kept for its body's Frame.
constexpr void entered()
{
	if (std::is_constant_evaluated())
		return;
	entries[entry_depth++ % evaluation_limit] = call_begins(running_site);
}

// Made first in each watched function but main; ended last, once the
// function has returned, its value made and its variables gone: then the
// statement that called it goes on, at the site that it had reached. The
// call and its value are left as they were, and so is the life of each
// temporary. A function of the source called before main, after it, or by
// the compiler (constexpr), has no caller here.
class Frame {
	u32 caller;

public:
	constexpr Frame() noexcept : caller(std::is_constant_evaluated() ? 0 : call_begins(running_site)) {}
	// The body of a constructor whose initialisers began with entered().
	struct Entered {};
	constexpr explicit Frame(Entered) noexcept
	    : caller(std::is_constant_evaluated() ? 0 : entries[--entry_depth % evaluation_limit])
	{
	}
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
constexpr void reached_label(unsigned site)
{
	if (std::is_constant_evaluated())
		return;
	const u32 from = pending_switch;
	pending_switch = 0;
	if (from && from <= watch_record.steps) {
		watch_record.step[from - 1].kind = Kind::case_taken;
		watch_record.step[from - 1].case_site = static_cast<u16>(site);
	}
	reached(site);
}

// The conditions being evaluated, by their depth: a condition may call a
// function that has conditions of its own. The innermost evaluation_limit
// are kept, each at its depth modulo the limit; one that a deeper
// condition has taken the place of (a recursion in a condition) is no
// longer known, and its outcome takes a step of its own.
struct Evaluation {
	u32 depth, answers_begun, step;
};
inline Evaluation evaluations[evaluation_limit];
inline u32 evaluation_depth = 0;

// The condition at `site` is about to be evaluated: on its statement's
// step, if that is the last, or on a step of its own. What its evaluation
// changes is that step's.
constexpr void before_condition(unsigned site)
{
	if (std::is_constant_evaluated())
		return;
	arrive_at(site);
	Record &r = watch_record;
	const bool joins = r.steps && !r.steps_lost && r.step[r.steps - 1].site == site &&
			   r.step[r.steps - 1].kind == Kind::reached;
	const u32 at = joins ? r.steps - 1 : add_step(site, Kind::reached);
	evaluation_depth++;
	evaluations[evaluation_depth % evaluation_limit] = Evaluation{evaluation_depth, answers_begun, at};
}

// The condition at `site` came out as `kind`: its step says so. Answers
// the step's number, or step_limit. A condition whose evaluation began in
// an answer before (a read in it) says so on this answer's last step at
// its site, where its evaluation went on. One whose evaluation is no
// longer known has a step of its own.
inline u32 record_outcome(unsigned site, Kind kind)
{
	note_values();
	Record &r = watch_record;
	u32 at = step_limit;
	bool known = false;
	if (evaluation_depth > 0) {
		const Evaluation &e = evaluations[evaluation_depth % evaluation_limit];
		known = e.depth == evaluation_depth;
		evaluation_depth--;
		if (known && e.answers_begun == answers_begun)
			at = e.step;
		else if (known)
			for (u32 s = r.steps; s-- > 0 && at == step_limit;)
				if (r.step[s].site == site)
					at = s;
	}
	if (at == step_limit && (!known || !r.steps_lost))
		at = add_step(site, kind);
	if (at < r.steps)
		r.step[at].kind = kind;
	return at;
}

// The condition at `site`, evaluated: its step says whether it came out
// true or false.
template <class C> constexpr bool outcome(unsigned site, C &&condition)
{
	const bool b = static_cast<bool>(condition);
	if (!std::is_constant_evaluated())
		record_outcome(site, b ? Kind::came_true : Kind::came_false);
	return b;
}

// A condition that is a bool already, taken as a value: a temporary would
// hide from the compiler that `(watch::outcome(S, true), true)` is true.
constexpr bool outcome(unsigned site, bool condition)
{
	if (!std::is_constant_evaluated())
		record_outcome(site, condition ? Kind::came_true : Kind::came_false);
	return condition;
}

// A condition variable's value, as its type `T`, which gives the
// condition's outcome.
template <class T, class E> constexpr T outcome_as(unsigned site, E &&value)
{
	T v = static_cast<E &&>(value);
	outcome(site, v);
	return v;
}

// The value that the switch at `site` is on, as it was, not copied: the
// label that it jumps to says which case it took (reached_label()).
template <class T> constexpr T &&switch_on(unsigned site, T &&value)
{
	if (std::is_constant_evaluated())
		return static_cast<T &&>(value);
	const u32 at = record_outcome(site, Kind::reached);
	pending_switch = at < watch_record.steps ? at + 1 : 0;
	return static_cast<T &&>(value);
}

// The variable numbered `i` is now `v`. Not inlined: a copy at each
// declaration would weigh on the web page.
[[gnu::noinline]] inline void declare(unsigned i, const Live &v) { live[i] = v; }

// The variable numbered `i` is `v`, whose declaration has just run and
// given it no value: taken by a reference to what may change, which is
// not read here.
template <class T> void declared_unset(unsigned i, T &v)
{
	declare(i, Live{std::addressof(v), sizeof(T), write_shown<std::remove_cv_t<T>>, true, false});
}

// The variable numbered `i` is `v`, whose declaration has just given it a
// value.
template <class T> void declared_set(unsigned i, T &v)
{
	declare(i, Live{std::addressof(v), sizeof(T), write_shown<std::remove_cv_t<T>>, true, true});
}

// An assignment's result: the object that it set.
template <class T> constexpr T &assigned(T &object)
{
	if (!std::is_constant_evaluated())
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
