// SPDX-License-Identifier: MIT
// How a watched program stops abnormally in the WebAssembly build, so that
// it ends as its native build does and the page can say why (watch.cmake
// links this into each watched program). WASI has no signals: abort()
// traps, and so does a division by zero, each with the engine's message
// alone. Here abort() first notes why the program stops, in watch_stop,
// which the page's reader reads (trace/reader/record.js's stopCause()).
//
// What a native build writes before it stops is written here the same way:
// - a failed assert(), glibc's line (wasi/assert.h calls assert_failed());
// - the library's string conversions (std::stoi and its kin), which throw
//   where this build has no exceptions: libstdc++'s words for an exception
//   that nothing catches, then the stop. Elsewhere the library calls
//   abort() in place of a throw, and the program stops as aborted.
//
// The link puts each function named here "__wrap_NAME" in the place of
// NAME (--wrap, which watch.cmake takes from this file).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <wasi/api.h>

extern "C" {
// Why the program stopped, set once, just before it traps: "abort",
// "assertion" or "exception"; null while it runs. The link exports it.
const char *watch_stop = nullptr;
}

namespace watch::stops {

// Stops the program as abort() does, with a trap, once `why` is noted.
[[noreturn]] void stop(const char *why)
{
	if (watch_stop == nullptr)
		watch_stop = why;
	__builtin_trap();
}

// abort(), whoever calls it: the program, or the library in place of a
// throw.
[[noreturn]] void aborted() __asm__("__wrap_abort");
void aborted() { stop("abort"); }

// The program's name, as glibc names it in its messages: its first
// argument, less any folder.
std::string program_name()
{
	__wasi_size_t count = 0, size = 0;
	if (__wasi_args_sizes_get(&count, &size) != __WASI_ERRNO_SUCCESS || count == 0)
		return "";
	std::vector<std::uint8_t *> arguments(count);
	std::vector<std::uint8_t> bytes(size);
	if (__wasi_args_get(arguments.data(), bytes.data()) != __WASI_ERRNO_SUCCESS)
		return "";
	const std::string_view name(reinterpret_cast<const char *>(arguments[0]));
	const auto slash = name.rfind('/');
	return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// An exception that nothing catches, as libstdc++'s handler says it
// before it aborts: its type and what() it says.
[[noreturn]] void uncaught(const char *type, const char *what)
{
	std::cerr << "terminate called after throwing an instance of '" << type << "'\n  what():  " << what << '\n';
	stop("exception");
}

// A conversion of `text` by the C library's `convert` (strtol and its kin,
// with `base`), as libstdc++'s std::stoi and its kin do it: the value, of
// type T, with the count of characters taken in `index`; or, where no
// character makes a number, std::invalid_argument, and where the number
// does not fit in T, std::out_of_range, each saying the function's name.
// errno is as it was, unless the conversion set it.
template <class T, class Convert, class... Base>
T converted(const char *name, const std::string &text, std::size_t *index, Convert convert, Base... base)
{
	const char *const begin = text.c_str();
	char *end = nullptr;
	const int saved = errno;
	errno = 0;
	const auto value = convert(begin, &end, base...);
	bool fits = errno != ERANGE;
	if constexpr (!std::is_same_v<T, std::remove_const_t<decltype(value)>>)
		fits = fits && std::in_range<T>(value);
	if (errno == 0)
		errno = saved;
	if (end == begin)
		uncaught("std::invalid_argument", name);
	if (!fits)
		uncaught("std::out_of_range", name);
	if (index != nullptr)
		*index = static_cast<std::size_t>(end - begin);
	return static_cast<T>(value);
}

// The library's conversions of a std::string, each by the name that the
// link knows it by (libc++'s), in the place of the library's own.
using std::size_t;
using std::string;
// clang-format off
int stoi(const string &s, size_t *i, int b) __asm__("__wrap__ZNSt3__24stoiERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPmi");
long stol(const string &s, size_t *i, int b) __asm__("__wrap__ZNSt3__24stolERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPmi");
unsigned long stoul(const string &s, size_t *i, int b) __asm__("__wrap__ZNSt3__25stoulERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPmi");
long long stoll(const string &s, size_t *i, int b) __asm__("__wrap__ZNSt3__25stollERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPmi");
unsigned long long stoull(const string &s, size_t *i, int b) __asm__("__wrap__ZNSt3__26stoullERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPmi");
float stof(const string &s, size_t *i) __asm__("__wrap__ZNSt3__24stofERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPm");
double stod(const string &s, size_t *i) __asm__("__wrap__ZNSt3__24stodERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPm");
long double stold(const string &s, size_t *i) __asm__("__wrap__ZNSt3__25stoldERKNS_12basic_stringIcNS_11char_traitsIcEENS_9allocatorIcEEEEPm");
// clang-format on

int stoi(const string &s, size_t *i, int b) { return converted<int>("stoi", s, i, std::strtol, b); }
long stol(const string &s, size_t *i, int b) { return converted<long>("stol", s, i, std::strtol, b); }
unsigned long stoul(const string &s, size_t *i, int b)
{
	return converted<unsigned long>("stoul", s, i, std::strtoul, b);
}
long long stoll(const string &s, size_t *i, int b) { return converted<long long>("stoll", s, i, std::strtoll, b); }
unsigned long long stoull(const string &s, size_t *i, int b)
{
	return converted<unsigned long long>("stoull", s, i, std::strtoull, b);
}
float stof(const string &s, size_t *i) { return converted<float>("stof", s, i, std::strtof); }
double stod(const string &s, size_t *i) { return converted<double>("stod", s, i, std::strtod); }
long double stold(const string &s, size_t *i) { return converted<long double>("stold", s, i, std::strtold); }

} // namespace watch::stops

// A failed assert() (wasi/assert.h), as glibc says it: the program's name,
// the file, the line, the function and the assertion, on standard error;
// then the stop, as abort() makes it.
extern "C" [[noreturn]] void watch_assert_failed(const char *assertion, const char *file, unsigned line,
						 const char *function)
{
	const std::string name = watch::stops::program_name();
	std::cerr << name << (name.empty() ? "" : ": ") << file << ':' << line << ": " << function << ": Assertion `"
		  << assertion << "' failed.\n";
	watch::stops::stop("assertion");
}
