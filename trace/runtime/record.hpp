// SPDX-License-Identifier: MIT
// The record that a watched program keeps in its memory, and its layout:
// the steps of each answer, the values of main's variables that each step
// changed, and the tables of the sites and variables. The layout is written
// once, here: watch_layout tells the reader, by name, the offset of each
// field, the size of each struct and the number of each kind and state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace watch {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;

// What a step is.
enum class Kind : u8 {
	reached,    // its line was reached
	came_true,  // its condition was true
	came_false, // its condition was false
	case_taken, // its switch went to the case label at site `case_site`
	no_case,    // its switch matched no label
	resumed,    // the step where the last answer was read goes on
};

// What a variable holds.
enum class State : u8 {
	not_declared, // its declaration has not run in this pass
	not_set,      // declared without a value
	set,	      // set: `text` shows its value
};

// Where a marker is: lines of the source, and whether in main.
struct Site {
	u32 first_line, last_line, in_main;
};

// One of main's variables, and the sites where it is in scope.
struct Variable {
	const char *name;
	u32 line, first_site, last_site;
};

struct Step {
	u16 site;
	Kind kind;
	u8 padding;
	u16 case_site;
	u16 padding2;
	u32 out, err; // bytes of standard output and error written before it
};

struct Change {
	u32 step; // of this answer
	u16 variable;
	State state;
	u8 padding;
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
	State state;
	u8 padding;
	u16 length;
	char text[text_limit];
};

} // namespace watch

extern "C" const watch::Site watch_sites[WATCH_SITES];
extern "C" const watch::Variable watch_variables[WATCH_VARIABLES];

namespace watch {

// The record of one answer: the reader takes it at each read and sets
// `taken`; the next marker then starts the next answer's. A reader that
// will not take the coming records sets `skip_values`: no values are read,
// which costs the most. It clears it an answer before one that it takes,
// whose changes are then counted from values read afresh.
// All of it starts as zeros, which take no room in the program's file; the
// tables are filled in as the program starts.
struct Record {
	const Site *sites = nullptr;
	u32 site_count = 0;
	const Variable *variables = nullptr;
	u32 variable_count = 0;
	u32 taken = 0;	      // set by the reader
	u32 skip_values = 0;  // set by the reader
	u32 steps = 0;	      // kept in `step`
	u32 steps_lost = 0;   // past step_limit, not kept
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
		"Kind." #name, static_cast<std::uint32_t>(watch::Kind::name)                                           \
	}
// Each field's offset and each struct's size, by name; each kind's number:
// kept, though the program never reads it, for the reader.
[[gnu::used]] inline watch_field watch_layout[] = {
	WATCH_SIZE(Site),
	WATCH_AT(Site, first_line),
	WATCH_AT(Site, last_line),
	WATCH_AT(Site, in_main),
	WATCH_SIZE(Variable),
	WATCH_AT(Variable, name),
	WATCH_AT(Variable, line),
	WATCH_AT(Variable, first_site),
	WATCH_AT(Variable, last_site),
	WATCH_SIZE(Step),
	WATCH_AT(Step, site),
	WATCH_AT(Step, kind),
	WATCH_AT(Step, case_site),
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
	WATCH_AT(Record, variables),
	WATCH_AT(Record, variable_count),
	WATCH_AT(Record, taken),
	WATCH_AT(Record, skip_values),
	WATCH_AT(Record, steps),
	WATCH_AT(Record, steps_lost),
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
	WATCH_NUMBER(came_true),
	WATCH_NUMBER(came_false),
	WATCH_NUMBER(case_taken),
	WATCH_NUMBER(no_case),
	WATCH_NUMBER(resumed),
	{"State.not_declared", static_cast<std::uint32_t>(watch::State::not_declared)},
	{"State.not_set", static_cast<std::uint32_t>(watch::State::not_set)},
	{"State.set", static_cast<std::uint32_t>(watch::State::set)},
	{"pointer", sizeof(void *)},
	{nullptr, 0}};
#undef WATCH_AT
#undef WATCH_SIZE
#undef WATCH_NUMBER
}
