// SPDX-License-Identifier: MIT
// What the markers of a watched copy of a program record (watch.py), in the
// program's memory, where the page's runtime reads it at each read of
// standard input, and clears the lines (runtime.js):
//
// - which lines ran, a bit each, and the line that ran last: where the
//   program waits, at a read;
// - for each of main's variables, in the order that watch.py numbers
//   them: its address, its kind, whether it is set, and its value as the
//   program last set it. A variable is read only once it is set: by its
//   declaration, an assignment, or an extraction that worked.
//
// The layout is the runtime's to read: keep the two alike.
#pragma once

#include <cstddef>
#include <istream>
#include <type_traits>

namespace watch {

// How the page shows a value.
enum Kind : unsigned char { other, signed_number, unsigned_number, boolean, character, text, text_pointer, pointer };

// The value of one variable, or of the elements of an array.
struct Variable {
	const void *address;
	unsigned size;		    // of the whole variable
	unsigned char set;	    // 1 once it has a value
	unsigned char kind;	    // of the variable, or of each element of an array
	unsigned char element_size; // in bytes
	unsigned char count;	    // elements kept: 1 for a variable that is no array
	unsigned short length;	    // bytes kept in `bytes`
	unsigned char array;	    // 1 for an array
	unsigned char unused;	    // keeps `record` aligned
	void (*record)(Variable &); // keeps the value again, for a write through a pointer
	unsigned char bytes[48];    // the value: a text up to its terminating zero
};

struct State {
	unsigned last;				  // the line that ran last
	unsigned lines;				  // how many bits `ran` holds
	unsigned variables;			  // how many `variable` holds
	unsigned char ran[(WATCH_LINES + 7) / 8]; // a bit for each line that ran
	Variable variable[WATCH_VARIABLES];
};

} // namespace watch

// What the markers record. The link exports its address as the global
// `watch_state`, for the page's runtime: a global, since calling an
// exported function of a WASI program would run its constructors and
// destructors once more.
extern "C" {
watch::State watch_state{0, WATCH_LINES, WATCH_VARIABLES, {}, {}};
}

namespace watch {

inline void line(unsigned n)
{
	watch_state.ran[n / 8] = static_cast<unsigned char>(watch_state.ran[n / 8] | (1u << (n % 8)));
	watch_state.last = n;
}

template <class T> constexpr unsigned char kind_of()
{
	using U = std::remove_cv_t<T>;
	if constexpr (std::is_same_v<U, bool>)
		return boolean;
	else if constexpr (std::is_same_v<U, char>)
		return character;
	else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
		return signed_number;
	else if constexpr (std::is_integral_v<U>)
		return unsigned_number;
	else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char>)
		return text_pointer;
	else if constexpr (std::is_pointer_v<U>)
		return pointer;
	else
		return other;
}

// Keeps the value of the variable `v`, which is set, in `variable`.
template <class T> void keep(Variable &variable, const T &v)
{
	const auto *bytes = reinterpret_cast<const unsigned char *>(&v);
	std::size_t length = 0;
	if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
		// A text, up to its terminating zero: what follows it may never
		// have been written.
		variable.kind = text;
		variable.element_size = 1;
		variable.count = 1;
		while (length < sizeof(T) && length < sizeof variable.bytes && v[length] != '\0')
			length++;
	} else if constexpr (std::is_array_v<T>) {
		using Element = std::remove_cv_t<std::remove_extent_t<T>>;
		variable.kind = kind_of<Element>();
		variable.element_size = sizeof(Element);
		length = sizeof(T) < sizeof variable.bytes ? sizeof(T)
							   : sizeof variable.bytes / sizeof(Element) * sizeof(Element);
		variable.count = static_cast<unsigned char>(length / sizeof(Element));
	} else {
		variable.kind = kind_of<T>();
		variable.element_size = sizeof(T);
		variable.count = 1;
		length = sizeof(T) < sizeof variable.bytes ? sizeof(T) : 0;
	}
	variable.array = std::is_array_v<T>;
	for (std::size_t i = 0; i < length; i++)
		variable.bytes[i] = bytes[i];
	variable.length = static_cast<unsigned short>(length);
	variable.set = 1;
}

// The variable numbered `i` is `v`, which has no value yet.
template <class T> void declare(unsigned i, const T &v)
{
	Variable &variable = watch_state.variable[i];
	variable.address = &v;
	variable.size = sizeof(T);
	variable.set = 0;
	variable.record = [](Variable &w) { keep(w, *static_cast<const T *>(w.address)); };
}

// The variable numbered `i` is `v`, which has just been set.
template <class T> void set(unsigned i, const T &v)
{
	declare(i, v);
	keep(watch_state.variable[i], v);
}

// `written`, an expression that has just set the variable numbered `i`,
// `v`; answers what it does.
template <class E, class T> E &&after(E &&written, unsigned i, const T &v)
{
	keep(watch_state.variable[i], v);
	return static_cast<E &&>(written);
}

// `in`, a stream that has just been asked for a value of the variable
// numbered `i`, `v`. A failed extraction may leave the variable as it
// was: a variable set before keeps its value; one that was not stays so.
template <class T> std::istream &read(std::istream &in, unsigned i, const T &v)
{
	if (!in.fail() || watch_state.variable[i].set)
		keep(watch_state.variable[i], v);
	return in;
}

// As read(), for the variable at `address`, which a pointer led to.
inline std::istream &read_at(std::istream &in, const void *address)
{
	for (Variable &variable : watch_state.variable)
		if (variable.address == address && variable.record && (!in.fail() || variable.set))
			variable.record(variable);
	return in;
}

} // namespace watch
