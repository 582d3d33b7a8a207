// SPDX-License-Identifier: MIT
// The standard streams of a watched program, wrapped for the record: what
// standard output and error write is counted, for each step's share, and
// standard input is read here, so that what changed is noted before each
// read.
#pragma once

#include <cerrno>
#include <cstddef>
#include <ios>
#include <iostream>
#include <streambuf>
#include <unistd.h>

#include "markers.hpp"
#include "native.hpp"
#include "record.hpp"

namespace watch {

// Counts what a stream writes, which goes on to its own buffer as it was.
class CountedOutput : public std::streambuf {
public:
	CountedOutput(std::streambuf *buffer, u32 &written) : to(buffer), count(written) {}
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
using Reader = LineReader;
#else
// Standard input as the page's terminal gives it: a read gives a line, or
// what was typed of it before the end of input.
struct Reader {
	static std::size_t read(char *into, std::size_t size)
	{
		for (;;) {
			const ssize_t n = ::read(0, into, size);
			if (n >= 0)
				return static_cast<std::size_t>(n);
			if (errno != EINTR)
				return 0;
		}
	}
};
#endif

// Standard input, read into a buffer of its own, so that each read of the
// program's input is known: before it, which may wait, the record is made
// complete, whether it begins a line or goes on in one already begun. The
// last byte read is kept in front, to be put back.
class NotingInput : public std::streambuf {
public:
	explicit NotingInput(Reader &reader) : from(reader) {}

protected:
	int_type underflow() override
	{
		if (gptr() < egptr())
			return traits_type::to_int_type(*gptr());
		note_values();
		const bool kept = gptr() != nullptr && gptr() > eback();
		if (kept)
			buffer[0] = gptr()[-1];
		const std::size_t n = from.read(buffer + 1, sizeof buffer - 1);
		setg(kept ? buffer : buffer + 1, buffer + 1, buffer + 1 + n);
		return n ? traits_type::to_int_type(buffer[1]) : traits_type::eof();
	}

private:
	Reader &from;
	char buffer[1 + 4096];
};

// Puts the counting and reading buffers in front of the standard streams'
// own for the whole run, and takes them away at its end.
struct Streams {
	std::ios_base::Init init;
	Reader reader;
	NotingInput in{reader};
	std::streambuf *const cin_buffer = std::cin.rdbuf();
	CountedOutput out{std::cout.rdbuf(), watch_record.out}, err{std::cerr.rdbuf(), watch_record.err},
		log{std::clog.rdbuf(), watch_record.err};

	// Nothing here throws but what leaves the program no way to run: it
	// ends then, as it would before main.
	Streams() noexcept
	{
		watch_record.sites = watch_sites;
		watch_record.site_count = WATCH_SITES;
		watch_record.variables = watch_variables;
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
		std::cin.rdbuf(cin_buffer);
		settle_switch();
#ifdef WATCH_NATIVE
		reader.dump();
#endif
	}
};

inline Streams streams;

} // namespace watch
