// SPDX-License-Identifier: MIT
// A value as text, as the record shows it: show() writes the text of a
// variable of each type that the trace supports, much as C++ would write
// the value, within text_limit bytes. A value too long is cut where an
// element, a field or a character ends, and what is left out is counted:
// `size 1000: {0, 1, 2, … 997 more}`, `"abc"… 900 more bytes`.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "record.hpp"

namespace watch {

// The mark of a cut.
inline constexpr char cut_mark[] = "\xe2\x80\xa6"; // "…"

// A value's text as it is made, within `limit` bytes. What does not fit is
// left out, and the text is then cut: what adds to it later is left out
// too. Whoever cuts a text says so in it, and how much is left.
struct Text {
	char bytes[text_limit];
	u32 length = 0;
	u32 limit;
	bool cut = false;

	explicit Text(u32 bytes_allowed = text_limit) : limit(bytes_allowed) {}

	u32 room() const { return limit - length; }
	// Adds `n` bytes, whole or not at all. Not inlined: a copy at each call
	// would weigh on the web page.
	[[gnu::noinline]] void add(const char *s, std::size_t n)
	{
		if (cut || n > room()) {
			cut = true;
			return;
		}
		std::memcpy(bytes + length, s, n);
		length += static_cast<u32>(n);
	}
	[[gnu::noinline]] void add(const char *s) { add(s, std::strlen(s)); }
	// A count, in decimal.
	void add_count(std::size_t n)
	{
		char number[24];
		const auto r = std::to_chars(number, number + sizeof number, n);
		add(number, static_cast<std::size_t>(r.ptr - number));
	}
	// The mark of a cut, and the count of what it left out: `… 900 more`,
	// then `unit`.
	void add_left(std::size_t left, const char *unit)
	{
		add(cut_mark);
		add(" ");
		add_count(left);
		add(" more");
		add(unit);
	}
};

// The room that a count takes, kept free where a text may be cut: the
// digits of the most that a count of wasm32 can be, 4294967295.
inline constexpr std::size_t count_digits = 10;

// Writes a part of a text in place, within the room that leaves `kept`
// bytes free; then the text may go on past the part, within its own limit.
// What the part wrote stays, or goes with back().
class Part {
public:
	Part(Text &text, std::size_t kept) : t(text), begin(text.length), limit(text.limit)
	{
		t.limit = t.room() > kept ? static_cast<u32>(t.limit - kept) : t.length;
	}
	Part(const Part &) = delete;
	Part &operator=(const Part &) = delete;
	~Part() { t.limit = limit; }

	// Ends the part: answers whether it was cut, and lets the text go on.
	bool end()
	{
		const bool cut = t.cut;
		t.limit = limit;
		t.cut = false;
		return cut;
	}
	void back() { t.length = begin; }

private:
	Text &t;
	u32 begin, limit;
};

template <class T> void show(Text &t, const T &v);

// Writes a value of type V, at `value`, as show() does: one function for
// each type, which Elements calls through a pointer, so that the code of
// Elements is there once.
using Writer = void (*)(Text &, const void *);
template <class V> void write_shown(Text &t, const void *value) { show(t, *static_cast<const V *>(value)); }

// The elements of a value in braces, each shown whole while it fits, with
// room kept for the count of those left, as in `{1, 2, … 998 more}`. The
// first element, or the last, if it does not fit, shows as far as it goes;
// another is counted with those after it. A field shows as `name = value`,
// or not at all if its value shows nothing.
class Elements {
public:
	Elements(Text &into, std::size_t elements, const char *opening = "{") : t(into), count(elements)
	{
		t.add(opening);
	}
	Elements(const Elements &) = delete;
	Elements &operator=(const Elements &) = delete;
	~Elements() = default;

	template <class V> void element(const V &value) { next(write_shown<V>, std::addressof(value)); }
	void element_at(Writer write, const void *value) { next(write, value); }
	template <class V> void field(const char *name, const V &value)
	{
		const Field field{name, write_shown<V>, std::addressof(value)};
		next(write_field, &field);
	}
	// The closing brace, unless a cut has written it.
	void end()
	{
		if (!t.cut)
			t.add("}");
	}

private:
	struct Field {
		const char *name;
		Writer write;
		const void *value;
	};
	// `name = value`, or nothing if the value shows nothing.
	static void write_field(Text &t, const void *at)
	{
		const Field &field = *static_cast<const Field *>(at);
		const u32 begin = t.length;
		t.add(field.name);
		t.add(" = ");
		const u32 value = t.length;
		field.write(t, field.value);
		if (t.cut && t.length == value)
			t.length = begin;
	}

	// Shows the next element, which `write` writes from `value`, unless
	// the text is cut.
	void next(Writer write, const void *value)
	{
		if (t.cut)
			return;
		const char *separator = index ? ", " : "";
		Part part(t, std::strlen(", ") + std::strlen(cut_mark) + 1 + count_digits + std::strlen(" more}"));
		t.add(separator);
		const u32 separated = t.length;
		write(t, value);
		index++;
		const bool shown = t.length > separated && (index == 1 || index == count);
		if (!part.end())
			return;
		if (!shown)
			part.back();
		if (const std::size_t left = count - index + (shown ? 0 : 1)) {
			t.add(index > 1 || shown ? ", " : "");
			t.add_left(left, "}");
		} else
			t.add("}");
		t.cut = true;
	}

	Text &t;
	std::size_t count, index = 0;
};

// The source's own structs and enums, which the header that the tracer
// writes names from the source's syntax tree (WATCH_NAMED_TYPES): for a
// struct, show(), which lists its fields with an Elements; for an enum, the
// name of each value.
template <class T> struct Named {
	static constexpr bool known = false;
};
template <class E> struct Name {
	E value;
	const char *name;
};

// The bytes [s, s + n) in quotes, from the first, each character whole;
// answers how many of them it wrote, less than `n` if the text was cut.
// A byte that is not printable, or that begins or continues no UTF-8
// character, is escaped as C++ would write it; whole UTF-8 characters stand.
inline std::size_t quote_into(Text &t, const unsigned char *s, std::size_t n, char quote)
{
	t.add(&quote, 1);
	std::size_t i = 0;
	while (i < n) {
		const unsigned char c = s[i];
		std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
		bool whole = length > 1 && i + length <= n;
		for (std::size_t k = 1; whole && k < length; k++)
			whole = (s[i + k] >> 6) == 2;
		if (whole) {
			t.add(reinterpret_cast<const char *>(s + i), length);
			if (t.cut)
				return i;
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
		if (t.cut)
			return i;
		i++;
	}
	t.add(&quote, 1);
	return i;
}

// The bytes [s, s + n) quoted. If they do not fit, as many as fit, then the
// count of those left: `"abc"… 900 more bytes`; or `"abc"…` where what
// follows the `n` bytes is not known (`known`). Nothing if not one fits.
inline void quoted(Text &t, const unsigned char *s, std::size_t n, char quote, bool known = true)
{
	if (known) {
		Part whole(t, 0);
		quote_into(t, s, n, quote);
		if (!whole.end())
			return;
		whole.back();
	}
	Part part(t, 1 + std::strlen(cut_mark) + (known ? 1 + count_digits + std::strlen(" more bytes") : 0));
	const std::size_t shown = quote_into(t, s, n, quote);
	part.end();
	if (shown == 0) {
		part.back();
		t.cut = true;
		return;
	}
	t.add(&quote, 1);
	if (known)
		t.add_left(n - shown, " bytes");
	else
		t.add(cut_mark);
	t.cut = true;
}

// The text up to its terminating zero, within `limit` bytes: those of a
// char array, whose bytes are all known; or, through a pointer, the first
// text_limit, past which the rest is not known.
inline void quoted_text(Text &t, const char *s, std::size_t limit, bool all_known)
{
	std::size_t n = 0;
	while (n < limit && s[n] != '\0')
		n++;
	quoted(t, reinterpret_cast<const unsigned char *>(s), n, '"', all_known || n < limit);
}

// A pointer shows the variable that it points into (markers.hpp, which
// knows where each is).
inline void show_pointer(Text &t, const void *address);

// The `count` elements of an array from `first`, `size` bytes each, which
// `write` shows: one function for arrays of every type, not inlined.
[[gnu::noinline]] inline void show_array(Text &t, std::size_t count, Writer write, const void *first, std::size_t size)
{
	Elements elements(t, count);
	for (std::size_t i = 0; i < count && !t.cut; i++)
		elements.element_at(write, static_cast<const char *>(first) + i * size);
	elements.end();
}

// The library's containers that show their size and elements.
template <class T> inline constexpr bool is_container = false;
template <class T, class A> inline constexpr bool is_container<std::vector<T, A>> = true;
template <class T, std::size_t N> inline constexpr bool is_container<std::array<T, N>> = true;
template <class K, class C, class A> inline constexpr bool is_container<std::set<K, C, A>> = true;
template <class K, class V, class C, class A> inline constexpr bool is_container<std::map<K, V, C, A>> = true;
template <class T> inline constexpr bool is_pair = false;
template <class A, class B> inline constexpr bool is_pair<std::pair<A, B>> = true;

// `size 3: {3, 1, 2}`. An element of a std::vector<bool> is shown as the
// bool it stands for.
template <class C> void show_container(Text &t, const C &c)
{
	Text opening(32);
	opening.add("size ");
	opening.add_count(c.size());
	opening.add(": {\0", 4);
	Elements elements(t, c.size(), opening.bytes);
	for (auto i = c.begin(); i != c.end() && !t.cut; ++i)
		elements.element(static_cast<const typename C::value_type &>(*i));
	elements.end();
}

// An enum's value by its name, if it has one; else its number.
template <class E> void show_enum(Text &t, E v)
{
	if constexpr (Named<E>::known)
		for (const auto &name : Named<E>::names)
			if (name.value == v) {
				t.add(name.name);
				return;
			}
	show(t, +static_cast<std::underlying_type_t<E>>(v));
}

template <class T> void show(Text &t, const T &v)
{
	using U = std::remove_cv_t<T>;
	if constexpr (std::is_same_v<U, bool>)
		t.add(v ? "true" : "false");
	else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char> ||
			   std::is_same_v<U, unsigned char>) {
		const auto c = static_cast<unsigned char>(v);
		quoted(t, &c, 1, '\'');
	} else if constexpr (std::is_same_v<U, wchar_t> || std::is_same_v<U, char8_t> || std::is_same_v<U, char16_t> ||
			     std::is_same_v<U, char32_t>)
		show(t, static_cast<long long>(v));
	else if constexpr (std::is_enum_v<U>)
		show_enum(t, v);
	else if constexpr (std::is_arithmetic_v<U>) {
		char number[64];
		const auto r = std::to_chars(number, number + sizeof number, v);
		t.add(number, static_cast<std::size_t>(r.ptr - number));
	} else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
		quoted(t, reinterpret_cast<const unsigned char *>(v.data()), v.size(), '"');
	else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char>) {
		if (v == nullptr)
			t.add("nullptr");
		else
			quoted_text(t, v, text_limit, false);
	} else if constexpr (std::is_pointer_v<U> && !std::is_function_v<std::remove_pointer_t<U>>) {
		if (v == nullptr)
			t.add("nullptr");
		else
			show_pointer(t, v);
	} else if constexpr (std::is_array_v<U> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>)
		quoted_text(t, v, sizeof v, true);
	else if constexpr (std::is_array_v<U>)
		show_array(t, std::extent_v<U>, write_shown<std::remove_extent_t<U>>, v, sizeof v[0]);
	else if constexpr (is_container<U>)
		show_container(t, v);
	else if constexpr (is_pair<U>) {
		Elements elements(t, 2);
		elements.element(v.first);
		elements.element(v.second);
		elements.end();
	} else if constexpr (Named<U>::known)
		Named<U>::show(t, v);
	else
		static_assert(std::is_void_v<T>, "a variable of this type is not supported by the trace");
}

} // namespace watch
