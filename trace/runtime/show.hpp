// SPDX-License-Identifier: MIT
// A value as text, as the record shows it: show() writes the text of a
// variable of each type that the trace supports, quoted and escaped as C++
// would write it, and cut at text_limit bytes.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "record.hpp"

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

// A pointer shows the variable that it points into (markers.hpp, which
// knows where each is).
inline void show_pointer(Text &t, const void *address);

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
			show_pointer(t, v);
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

} // namespace watch
