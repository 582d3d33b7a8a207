// SPDX-License-Identifier: MIT
// The runtime of a watched copy of a program (watch.py). Its markers record,
// in the program's memory, the steps of each answer in order: each line
// reached, each condition's outcome or case taken, the output that each
// step wrote, and the values of main's variables that each step changed.
// The page's reader (runtime.js) reads the record at each read of standard
// input and at the end; so does this file's own, for the tracer's tests
// (WATCH_NATIVE).
//
// Values are read again from each variable's address at each step, and
// before each line that the program reads: so writes through pointers,
// references and library calls reach the record too. A variable is read
// only while it is declared, alive and set.
//
// The layout of the record is written once, here: watch_layout tells the
// reader the offset of each field and the number of each kind, by name.
//
// The header that watch.py writes defines, before it includes this file,
// WATCH_SITES and WATCH_VARIABLES (at least 1 each: arrays are sized by
// them), WATCH_VARIABLE_COUNT, and after it the tables watch_sites and
// watch_variables.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <type_traits>

#ifdef WATCH_NATIVE
#include <cstdio>
#include <unistd.h>
#endif

namespace watch {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

// What a step is.
enum Kind : u8 {
	reached, // its line was reached
	yes,	 // its condition was true
	no,	 // its condition was false
	taken,	 // its switch went to the case label at site `detail`
	untaken, // its switch matched no label
	resumed, // the step where the last answer was read goes on
};

// What a variable holds.
enum State : u8 {
	unset_in_pass, // its declaration has not run in this pass
	unset,	       // declared without a value
	valued,	       // set: `text` shows its value
};

// Where a marker is: lines of the source, and whether in main.
struct Site {
	u32 first_line, last_line, in_main;
};

// One of main's variables, and the sites where it is in scope.
struct Name {
	const char *name;
	u32 line, first_site, last_site;
};

struct Step {
	u16 site;
	u8 kind;
	u8 unused;
	u16 detail;
	u16 unused2;
	u32 out, err; // bytes of standard output and error written before it
};

struct Change {
	u32 step; // of this answer
	u16 variable;
	u8 state;
	u8 unused;
	u32 text, length; // in the record's `text`
};

// The tracer's tests set a lower limit, to reach it in a few lines.
#ifdef WATCH_STEP_LIMIT
constexpr u32 step_limit = WATCH_STEP_LIMIT;
#else
constexpr u32 step_limit = 10000;
#endif
constexpr u32 change_limit = 20000;
constexpr u32 text_space = 1u << 18;
constexpr u32 text_limit = 160; // bytes of a value shown

struct Value {
	u8 state;
	u8 unused;
	u16 length;
	char text[text_limit];
};

} // namespace watch

extern "C" const watch::Site watch_sites[WATCH_SITES];
extern "C" const watch::Name watch_variables[WATCH_VARIABLES];

namespace watch {

// The record of one answer: the reader takes it at each read and sets
// `reset`; the next marker then starts the next answer's. A reader that
// will not take the coming records sets `quiet`: no values are read, which
// costs the most. It clears it an answer before one that it takes, whose
// changes are then counted from values read afresh.
// All of it starts as zeros, which take no room in the program's file; the
// tables are filled in as the program starts.
struct Record {
	const Site *sites = nullptr;
	u32 site_count = 0;
	const Name *names = nullptr;
	u32 variable_count = 0;
	u32 reset = 0;	      // set by the reader
	u32 quiet = 0;	      // set by the reader
	u32 steps = 0;	      // kept in `step`
	u32 more = 0;	      // steps past step_limit, not kept
	u32 changes = 0;      // kept in `change`
	u32 changes_lost = 0; // past change_limit or text_space
	u32 text_used = 0;
	u32 last_site = 0;	// 1 + the site of the last step, 0 before any
	u32 last_main_site = 0; // 1 + the site of the last step in main
	u32 out = 0, err = 0;	// bytes written so far
	u8 ran[WATCH_SITES] = {};
	Value value[WATCH_VARIABLES] = {}; // now
	Step step[step_limit] = {};
	Change change[change_limit] = {};
	char text[text_space] = {};
};

} // namespace watch

// The record, and its layout, exported by the link as globals for the
// page's reader: a global, since calling an exported function of a WASI
// program would run its constructors and destructors once more.
extern "C" {
inline watch::Record watch_record;

struct watch_field {
	const char *name;
	std::uint32_t value;
};
#define WATCH_AT(type, field)                                                                                          \
	{                                                                                                              \
#type "." #field, offsetof(watch::type, field)                                                         \
	}
#define WATCH_SIZE(type)                                                                                               \
	{                                                                                                              \
#type, sizeof(watch::type)                                                                             \
	}
#define WATCH_NUMBER(name)                                                                                             \
	{                                                                                                              \
		"Kind." #name, watch::name                                                                             \
	}
// Each field's offset and each struct's size, by name; each kind's number:
// kept, though the program never reads it, for the reader.
[[gnu::used]] inline watch_field watch_layout[] = {WATCH_SIZE(Site),
						   WATCH_AT(Site, first_line),
						   WATCH_AT(Site, last_line),
						   WATCH_AT(Site, in_main),
						   WATCH_SIZE(Name),
						   WATCH_AT(Name, name),
						   WATCH_AT(Name, line),
						   WATCH_AT(Name, first_site),
						   WATCH_AT(Name, last_site),
						   WATCH_SIZE(Step),
						   WATCH_AT(Step, site),
						   WATCH_AT(Step, kind),
						   WATCH_AT(Step, detail),
						   WATCH_AT(Step, out),
						   WATCH_AT(Step, err),
						   WATCH_SIZE(Change),
						   WATCH_AT(Change, step),
						   WATCH_AT(Change, variable),
						   WATCH_AT(Change, state),
						   WATCH_AT(Change, text),
						   WATCH_AT(Change, length),
						   WATCH_SIZE(Value),
						   WATCH_AT(Value, state),
						   WATCH_AT(Value, length),
						   WATCH_AT(Value, text),
						   WATCH_AT(Record, sites),
						   WATCH_AT(Record, site_count),
						   WATCH_AT(Record, names),
						   WATCH_AT(Record, variable_count),
						   WATCH_AT(Record, reset),
						   WATCH_AT(Record, quiet),
						   WATCH_AT(Record, steps),
						   WATCH_AT(Record, more),
						   WATCH_AT(Record, changes),
						   WATCH_AT(Record, changes_lost),
						   WATCH_AT(Record, last_site),
						   WATCH_AT(Record, last_main_site),
						   WATCH_AT(Record, out),
						   WATCH_AT(Record, err),
						   WATCH_AT(Record, ran),
						   WATCH_AT(Record, value),
						   WATCH_AT(Record, step),
						   WATCH_AT(Record, change),
						   WATCH_AT(Record, text),
						   WATCH_NUMBER(reached),
						   WATCH_NUMBER(yes),
						   WATCH_NUMBER(no),
						   WATCH_NUMBER(taken),
						   WATCH_NUMBER(untaken),
						   WATCH_NUMBER(resumed),
						   {"State.unset_in_pass", watch::unset_in_pass},
						   {"State.unset", watch::unset},
						   {"State.valued", watch::valued},
						   {"pointer", sizeof(void *)},
						   {nullptr, 0}};
#undef WATCH_AT
#undef WATCH_SIZE
#undef WATCH_NUMBER
}

namespace watch {

// A value's text as it is made: what does not fit is cut, and ends in "...".
struct Text {
	char bytes[text_limit];
	u32 length = 0;
	bool cut = false;

	// Adds `n` bytes, whole or not at all: a character is never cut.
	void add(const char *s, std::size_t n)
	{
		if (cut)
			return;
		if (length + n + 3 > text_limit) {
			for (char dot : {'.', '.', '.'})
				bytes[length++] = dot;
			cut = true;
			return;
		}
		std::memcpy(bytes + length, s, n);
		length += static_cast<u32>(n);
	}
	void add(const char *s) { add(s, std::strlen(s)); }
};

// A byte that is not printable, or that begins or continues no UTF-8
// character, is escaped as C++ would write it; whole UTF-8 characters stand.
inline void quoted(Text &t, const unsigned char *s, std::size_t n, char quote)
{
	t.add(&quote, 1);
	for (std::size_t i = 0; i < n && !t.cut;) {
		const unsigned char c = s[i];
		std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
		bool whole = length > 1 && i + length <= n;
		for (std::size_t k = 1; whole && k < length; k++)
			whole = (s[i + k] >> 6) == 2;
		if (whole) {
			t.add(reinterpret_cast<const char *>(s + i), length);
			i += length;
			continue;
		}
		const char *named = c == '\n'	? "\\n"
				    : c == '\t' ? "\\t"
				    : c == '\r' ? "\\r"
				    : c == '\\' ? "\\\\"
						: nullptr;
		char escaped[5] = {'\\', 'x', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15], 0};
		if (c == static_cast<unsigned char>(quote)) {
			const char pair[] = {'\\', quote};
			t.add(pair, 2);
		} else if (named)
			t.add(named);
		else if (c < 0x20 || c >= 0x7f)
			t.add(escaped);
		else
			t.add(reinterpret_cast<const char *>(&c), 1);
		i++;
	}
	t.add(&quote, 1);
}

// The text up to its terminating zero, within `limit` bytes.
inline void quoted_text(Text &t, const char *s, std::size_t limit)
{
	std::size_t n = 0;
	while (n < limit && s[n] != '\0')
		n++;
	quoted(t, reinterpret_cast<const unsigned char *>(s), n, '"');
	if (n == limit && limit == text_limit)
		t.add("...");
}

inline void pointee(Text &t, const void *address);

template <class T> void show(Text &t, const T &v)
{
	using U = std::remove_cv_t<T>;
	char number[64];
	if constexpr (std::is_same_v<U, bool>)
		t.add(v ? "true" : "false");
	else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char> ||
			   std::is_same_v<U, unsigned char>) {
		const auto c = static_cast<unsigned char>(v);
		quoted(t, &c, 1, '\'');
	} else if constexpr (std::is_enum_v<U>)
		show(t, static_cast<std::underlying_type_t<U>>(v));
	else if constexpr (std::is_arithmetic_v<U>) {
		const auto r = std::to_chars(number, number + sizeof number, v);
		t.add(number, static_cast<std::size_t>(r.ptr - number));
	} else if constexpr (std::is_same_v<U, std::string>)
		quoted(t, reinterpret_cast<const unsigned char *>(v.data()), v.size(), '"');
	else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char>) {
		if (v == nullptr)
			t.add("nullptr");
		else
			quoted_text(t, v, text_limit);
	} else if constexpr (std::is_pointer_v<U> && !std::is_function_v<std::remove_pointer_t<U>>) {
		if (v == nullptr)
			t.add("nullptr");
		else
			pointee(t, v);
	} else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>)
		quoted_text(t, v, sizeof v);
	else if constexpr (std::is_array_v<U>) {
		t.add("{");
		for (std::size_t i = 0; i < std::extent_v<U> && !t.cut; i++) {
			if (i)
				t.add(", ");
			show(t, v[i]);
		}
		t.add("}");
	} else
		static_assert(std::is_void_v<T>, "a variable of this type is not supported by the trace");
}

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

// Counts what a stream writes, which goes on to its own buffer as it was.
class Counting : public std::streambuf {
public:
	Counting(std::streambuf *buffer, u32 &written) : to(buffer), count(written) {}
	std::streambuf *const to;

protected:
	int_type overflow(int_type c) override
	{
		if (traits_type::eq_int_type(c, traits_type::eof()))
			return to->pubsync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
		const int_type written = to->sputc(traits_type::to_char_type(c));
		if (!traits_type::eq_int_type(written, traits_type::eof()))
			count++;
		return written;
	}
	std::streamsize xsputn(const char *s, std::streamsize n) override
	{
		const std::streamsize written = to->sputn(s, n);
		count += static_cast<u32>(written);
		return written;
	}
	int sync() override { return to->pubsync(); }

private:
	u32 &count;
};

#ifdef WATCH_NATIVE
// The tracer's tests read standard input a line a read, as a terminal gives
// it, and write each answer's record to the file that WATCH_RECORD names.
inline void answered();

class Lines : public std::streambuf {
	char line[4096];

protected:
	int_type underflow() override
	{
		answered();
		std::size_t n = 0;
		char c;
		while (n < sizeof line && ::read(0, &c, 1) == 1) {
			line[n++] = c;
			if (c == '\n')
				break;
		}
		setg(line, line, line + n);
		return n ? traits_type::to_int_type(line[0]) : traits_type::eof();
	}
};
#endif

// Notes what changed before the program reads the first character of a
// line: a read that waits, which only a line's start can be, must find the
// record complete.
class Reading : public std::streambuf {
public:
	explicit Reading(std::streambuf *buffer) : from(buffer) {}
	std::streambuf *const from;

protected:
	int_type underflow() override
	{
		if (starts)
			close();
		starts = false;
		return from->sgetc();
	}
	int_type uflow() override
	{
		if (starts)
			close();
		const int_type c = from->sbumpc();
		starts = traits_type::eq_int_type(c, traits_type::to_int_type('\n'));
		return c;
	}
	int_type pbackfail(int_type c) override
	{
		return traits_type::eq_int_type(c, traits_type::eof()) ? from->sungetc()
								       : from->sputbackc(traits_type::to_char_type(c));
	}
	std::streamsize showmanyc() override { return from->in_avail(); }
	int sync() override { return from->pubsync(); }

private:
	bool starts = true; // the next character begins a line
};

// Puts the counting and reading buffers in front of the standard streams'
// own for the whole run, and takes them away at its end.
struct Streams {
	std::ios_base::Init init;
#ifdef WATCH_NATIVE
	Lines lines;
	Reading in{&lines};
#else
	Reading in{std::cin.rdbuf()};
#endif
	Counting out{std::cout.rdbuf(), watch_record.out}, err{std::cerr.rdbuf(), watch_record.err},
		log{std::clog.rdbuf(), watch_record.err};

	Streams()
	{
		watch_record.sites = watch_sites;
		watch_record.site_count = WATCH_SITES;
		watch_record.names = watch_variables;
		watch_record.variable_count = WATCH_VARIABLE_COUNT;
		std::cin.rdbuf(&in);
		std::cout.rdbuf(&out);
		std::cerr.rdbuf(&err);
		std::clog.rdbuf(&log);
	}
	~Streams()
	{
		std::cout.rdbuf(out.to);
		std::cerr.rdbuf(err.to);
		std::clog.rdbuf(log.to);
#ifndef WATCH_NATIVE
		std::cin.rdbuf(in.from);
#else
		std::cin.rdbuf(nullptr);
		answered();
#endif
	}
};

inline Streams streams;

#ifdef WATCH_NATIVE
// Writes the answer's record as text, as the reader takes it, for the
// tracer's tests: a line for each step.
inline void answered()
{
	static std::FILE *file = nullptr;
	static u32 answer = 0;
	if (!file) {
		const char *path = std::getenv("WATCH_RECORD");
		file = std::fopen(path ? path : "/dev/null", "w");
		if (!file)
			std::abort();
	}
	const Record &r = watch_record;
	static const char *const kinds[] = {"", " true", " false", " case", " no case", " resumed"};
	std::fprintf(file, "answer %u\n", answer++);
	u32 c = 0;
	for (u32 s = 0; s < r.steps; s++) {
		const Step &step = r.step[s];
		const Site &site = r.sites[step.site];
		std::fprintf(file, "  %u", site.first_line);
		if (site.last_line != site.first_line)
			std::fprintf(file, "-%u", site.last_line);
		std::fprintf(file, "%s", kinds[step.kind]);
		if (step.kind == taken)
			std::fprintf(file, " %u", r.sites[step.detail].first_line);
		const u32 out = s + 1 < r.steps ? r.step[s + 1].out : r.out;
		const u32 err = s + 1 < r.steps ? r.step[s + 1].err : r.err;
		if (out != step.out)
			std::fprintf(file, " out+%u", out - step.out);
		if (err != step.err)
			std::fprintf(file, " err+%u", err - step.err);
		for (; c < r.changes && r.change[c].step == s; c++) {
			const Change &change = r.change[c];
			std::fprintf(file, "%s %s", change.state == unset_in_pass ? " gone" : "",
				     r.names[change.variable].name);
			if (change.state == unset)
				std::fprintf(file, " declared");
			else if (change.state == valued)
				std::fprintf(file, " = %.*s", static_cast<int>(change.length), r.text + change.text);
		}
		std::fprintf(file, "\n");
	}
	if (r.more)
		std::fprintf(file, "  and %u steps more\n", r.more);
	// The values where the program waits, or ends.
	std::fprintf(file, "  values:");
	const u32 at = r.last_main_site;
	for (u32 i = 0; i < r.variable_count; i++) {
		const Value &v = r.value[i];
		std::fprintf(file, "%s %s", i ? "," : "", r.names[i].name);
		if (!at || at - 1 < r.names[i].first_site || at - 1 > r.names[i].last_site)
			std::fprintf(file, " not in scope");
		else if (v.state == valued)
			std::fprintf(file, " = %.*s", static_cast<int>(v.length), v.text);
		else
			std::fprintf(file, " %s", v.state == unset ? "not set" : "not set in this pass");
	}
	std::fprintf(file, "\n");
	if (r.changes_lost)
		std::fprintf(file, "  and %u changes more\n", r.changes_lost);
	std::fflush(file);
	watch_record.reset = 1;
}
#endif

} // namespace watch
