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
// Addresses lent to a call that may write there: the variable that holds
// one is set once the call is over, at the next step.
inline const void *lent[8];
inline u32 lent_count = 0;
inline u32 dispatching = 0; // 1 + the step of a switch that has not yet jumped

// The variable that holds `address`, if one of main's in scope does.
inline int holding(const void *address)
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
inline void pointee(Text &t, const void *address)
{
	const int i = holding(address);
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

inline void mark(const void *address, std::size_t size)
{
	const auto at = reinterpret_cast<std::uintptr_t>(address);
	for (auto &v : live) {
		const auto begin = reinterpret_cast<std::uintptr_t>(v.address);
		if (v.declared && at < begin + v.size && begin < at + size)
			v.set = true;
	}
}

inline u32 generation = 0; // answers begun: a condition's step is in its own

// Starts the next answer's record once the reader has taken the last: it
// begins where the last one waited.
inline void begin()
{
	Record &r = watch_record;
	if (!r.reset)
		return;
	r.reset = 0;
	generation++;
	r.steps = r.more = r.changes = r.changes_lost = r.text_used = 0;
	std::memset(r.ran, 0, sizeof r.ran);
	if (r.last_site) {
		r.step[r.steps++] = Step{static_cast<u16>(r.last_site - 1), resumed, 0, 0, 0, r.out, r.err};
		r.ran[r.last_site - 1] = 1;
	}
}

// Notes what changed since the last look, as the last step's doing. Only
// variables that are declared, and so alive, are read.
inline void close()
{
	begin();
	Record &r = watch_record;
	if (r.quiet)
		return;
	for (u32 i = 0; i < WATCH_VARIABLES; i++) {
		Text t;
		u8 state = live[i].declared ? (live[i].set ? valued : unset) : unset_in_pass;
		if (state == valued)
			live[i].shown(t, live[i].address);
		Value &now = r.value[i];
		if (now.state == state && now.length == t.length && std::memcmp(now.text, t.bytes, t.length) == 0)
			continue;
		now.state = state;
		now.length = static_cast<u16>(t.length);
		std::memcpy(now.text, t.bytes, t.length);
		if (r.steps == 0 || r.more)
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

// The variable numbered `i` is gone: its pass is over, and its place is
// about to hold the next pass's.
inline void renew(unsigned i) { live[i].declared = live[i].set = false; }

// The program reaches `site`. At a site of main, the calls whose arguments
// lent a variable are over, and the variables whose scope does not hold a site of main
// are gone, should the program come back into their scope past their
// declaration (not set in this pass). What the step before did is noted.
// Every path out of a scope passes a close() or a step before it, so what
// a variable last held is noted while it is alive.
inline void enter(unsigned site)
{
	begin();
	if (!watch_sites[site].in_main) {
		close();
		return;
	}
	for (u32 i = 0; i < lent_count; i++)
		mark(lent[i], 1);
	lent_count = 0;
	for (u32 i = 0; i < WATCH_VARIABLES; i++)
		if (site < watch_variables[i].first_site || site > watch_variables[i].last_site)
			renew(i);
	close();
}

// Adds a step; answers its number, or step_limit past the limit.
inline u32 push(unsigned site, Kind kind)
{
	Record &r = watch_record;
	r.ran[site] = 1;
	r.last_site = site + 1;
	if (watch_sites[site].in_main)
		r.last_main_site = site + 1;
	if (r.steps == step_limit) {
		r.more++;
		return step_limit;
	}
	r.step[r.steps] = Step{static_cast<u16>(site), kind, 0, 0, 0, r.out, r.err};
	return r.steps++;
}

// A statement at `site` begins.
inline void step(unsigned site)
{
	enter(site);
	Record &r = watch_record;
	if (dispatching) {
		if (dispatching <= r.steps)
			r.step[dispatching - 1].kind = untaken;
		dispatching = 0;
	}
	push(site, reached);
}

// A function of the source that the statement at `site` called has
// returned: the statement goes on, a step of its own.
inline void back(unsigned site)
{
	enter(site);
	push(site, resumed);
}

template <class T> T &&back(unsigned site, T &&value)
{
	back(site);
	return static_cast<T &&>(value);
}

// A case or default label at `site` is reached: a switch's jump, or a fall
// from the case before.
inline void label(unsigned site)
{
	const u32 from = dispatching;
	dispatching = 0;
	if (from && from <= watch_record.steps) {
		watch_record.step[from - 1].kind = taken;
		watch_record.step[from - 1].detail = static_cast<u16>(site);
	}
	step(site);
}

// The conditions being evaluated, innermost last: a condition may call a
// function that has conditions of its own.
struct Evaluating {
	u32 generation, step;
};
inline Evaluating evaluating[64];
inline u32 depth = 0;

// The condition at `site` is about to be evaluated: on its statement's
// step, if that is the last, or on a step of its own. What its evaluation
// changes is that step's.
inline void reach(unsigned site)
{
	enter(site);
	Record &r = watch_record;
	const bool joins =
		r.steps && !r.more && r.step[r.steps - 1].site == site && r.step[r.steps - 1].kind == reached;
	const u32 at = joins ? r.steps - 1 : push(site, reached);
	if (depth < std::size(evaluating))
		evaluating[depth] = Evaluating{generation, at};
	depth++;
}

// The condition at `site` came out as `kind`: its step says so. Answers
// the step's number, or step_limit.
inline u32 decide(unsigned site, Kind kind)
{
	close();
	Record &r = watch_record;
	u32 at = step_limit;
	if (depth > 0 && --depth < std::size(evaluating) && evaluating[depth].generation == generation)
		at = evaluating[depth].step;
	else // a read in the condition began another answer, at the read's step
		for (u32 s = r.steps; s-- > 0 && at == step_limit;)
			if (r.step[s].site == site)
				at = s;
	if (at == step_limit && !r.more)
		at = push(site, kind);
	if (at < r.steps)
		r.step[at].kind = kind;
	return at;
}

template <class C> bool test(unsigned site, C &&condition)
{
	const bool b = static_cast<bool>(condition);
	decide(site, b ? yes : no);
	return b;
}

// A condition variable's value, which gives the condition's outcome.
template <class T, class E> T held(unsigned site, E &&value)
{
	T v = static_cast<E &&>(value);
	test(site, v);
	return v;
}

// A switch's value: the label that it jumps to says which case it took.
template <class T> T dispatch(unsigned site, T value)
{
	const u32 at = decide(site, reached);
	dispatching = at < watch_record.steps ? at + 1 : 0;
	return value;
}

// The variable numbered `i` is `v`, whose declaration has just run and
// given it no value: taken by a reference to what may change, which is
// not read here.
template <class T> void declare(unsigned i, T &v)
{
	live[i].address = std::addressof(v);
	live[i].size = sizeof(T);
	live[i].shown = [](Text &t, const void *address) { show(t, *static_cast<const T *>(address)); };
	live[i].declared = true;
	live[i].set = false;
}

// The variable numbered `i` is `v`, whose declaration has just given it a
// value.
template <class T> void set(unsigned i, T &v)
{
	declare(i, v);
	live[i].set = true;
}

// An assignment's result: the object that it set.
template <class T> T &assigned(T &object)
{
	mark(std::addressof(object), sizeof(T));
	return object;
}

// `in >> target`, which sets `target` if it works. A failed extraction may
// leave it as it was: a variable set before keeps its value, one that was
// not stays so.
template <class S, class T> decltype(auto) extract(S &&in, T &&target)
{
	decltype(auto) result = (static_cast<S &&>(in) >> target);
	if (!in.fail())
		mark(std::addressof(target), sizeof target);
	return result;
}

// An argument through which a call may write: a pointer or a reference.
template <class T> T &&lend(T &&argument)
{
	const void *address;
	if constexpr (std::is_pointer_v<std::remove_reference_t<T>>)
		address = argument;
	else
		address = std::addressof(argument);
	if (lent_count < std::size(lent))
		lent[lent_count++] = address;
	else
		mark(address, 1);
	return static_cast<T &&>(argument);
}

} // namespace watch
