// SPDX-License-Identifier: MIT
// assert() for a watched program in the WebAssembly build (watch.cmake puts
// this folder before the system's): a failed assertion says what glibc's
// says natively, "prog: file:line: function: Assertion `expr' failed.",
// with the function's full name, and stops the program as abort() does
// (stops.cpp). WASI's own says it otherwise, with the function's bare
// name. As the system's, this header may be included again, with or
// without NDEBUG.
#include_next <assert.h>

#ifndef NDEBUG
#undef assert
extern "C" [[noreturn]] void watch_assert_failed(const char *assertion, const char *file, unsigned line,
						 const char *function);
#define assert(expression)                                                                                             \
	(static_cast<bool>(expression) ? void(0)                                                                       \
				       : watch_assert_failed(#expression, __FILE__, __LINE__, __extension__ __PRETTY_FUNCTION__))
#endif
