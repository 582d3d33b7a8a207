// SPDX-License-Identifier: MIT
// The runtime of a watched copy of a program (watch.py), the one header
// that the copy includes. Its markers record, in the program's memory, the
// steps of each answer in order: each line reached, each condition's
// outcome or case taken, the output that each step wrote, and the values
// of main's variables that each step changed. The page's reader
// (trace/reader/record.js) reads the record at each read of standard input
// and at the end; so does the native form, for the tracer's tests
// (WATCH_NATIVE).
//
// Each job has a header of its own:
// - record.hpp: the record and its layout, exported by name (watch_layout);
// - show.hpp: values as text (show());
// - markers.hpp: the markers, and what they know of main's variables;
// - native.hpp: the native form's input and its dump of each answer;
// - streams.hpp: the standard streams, wrapped for the record.
//
// The header that watch.py writes defines, before it includes this file,
// WATCH_SITES and WATCH_VARIABLES (at least 1 each: arrays are sized by
// them), WATCH_VARIABLE_COUNT, and after it the tables watch_sites and
// watch_variables.
#pragma once

#include "markers.hpp"
#include "native.hpp"
#include "record.hpp"
#include "show.hpp"
#include "streams.hpp"
