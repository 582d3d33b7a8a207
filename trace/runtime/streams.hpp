// SPDX-License-Identifier: MIT
// The standard streams of a watched program, wrapped for the record: what
// standard output and error write is counted, for each step's share, and
// what changed is noted before the program reads a line.
#pragma once

#include <ios>
#include <iostream>
#include <streambuf>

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

// Notes what changed before the program reads the first character of a
// line: a read that waits, which only a line's start can be, must find the
// record complete.
class NotingInput : public std::streambuf {
public:
	explicit NotingInput(std::streambuf *buffer) : from(buffer) {}
	std::streambuf *const from;

protected:
	int_type underflow() override
	{
		if (starts)
			note_values();
		starts = false;
		return from->sgetc();
	}
	int_type uflow() override
	{
		if (starts)
			note_values();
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
	LineInput lines;
	NotingInput in{&lines};
#else
	NotingInput in{std::cin.rdbuf()};
#endif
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
		settle_switch();
#ifndef WATCH_NATIVE
		std::cin.rdbuf(in.from);
#else
		std::cin.rdbuf(nullptr);
		lines.dump();
#endif
	}
};

inline Streams streams;

} // namespace watch
