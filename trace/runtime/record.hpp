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

// The kinds of step and the states of a value, a table each: each as the
// code names it, and the word that the record exports for it with its
// number (watch_layout), which the reader, the page and the native form
// say. The first state is that of a value all zeros.
// clang-format off
#define WATCH_KINDS(kind)                                                                          \
	kind(reached, "reached")    /* its line was reached */                                     \
	kind(came_true, "true")     /* its condition was true */                                   \
	kind(came_false, "false")   /* its condition was false */                                  \
	kind(case_taken, "case")    /* its switch went to the case label at site `case_site` */    \
	kind(no_case, "no case")    /* its switch matched no label */                              \
	kind(resumed, "resumed")    /* the step where the last answer was read goes on */
#define WATCH_STATES(state)                                                                        \
	state(not_declared, "not set in this pass") /* its declaration has not run in this pass */ \
	state(not_set, "not set")                   /* declared without a value */                 \
	state(set, "set")                           /* set: `text` shows its value */
// clang-format on

#define WATCH_NAME(name, word) name,
enum class Kind : u8 { WATCH_KINDS(WATCH_NAME) };
enum class State : u8 { WATCH_STATES(WATCH_NAME) };
#undef WATCH_NAME

#define WATCH_WORD(name, word) word,
inline constexpr const char *kind_words[] = {WATCH_KINDS(WATCH_WORD)};
inline constexpr const char *state_words[] = {WATCH_STATES(WATCH_WORD)};
#undef WATCH_WORD
inline const char *word(Kind kind) { return kind_words[static_cast<u8>(kind)]; }
inline const char *word(State state) { return state_words[static_cast<u8>(state)]; }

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

// The tracer's tests set lower limits, to reach them in a few lines.
#ifdef WATCH_STEP_LIMIT
constexpr u32 step_limit = WATCH_STEP_LIMIT;
#else
constexpr u32 step_limit = 10000;
#endif
// Conditions nested in the evaluation of others (markers.hpp), each of
// whose outcome goes on the step where its evaluation began.
#ifdef WATCH_EVALUATION_LIMIT
constexpr u32 evaluation_limit = WATCH_EVALUATION_LIMIT;
#else
constexpr u32 evaluation_limit = 1024;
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
	u32 lost_out = 0;     // bytes of standard output written before the first step lost
	u32 lost_err = 0;     // and of standard error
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
#define WATCH_KIND(name, word) {"Kind." word, static_cast<std::uint32_t>(watch::Kind::name)},
#define WATCH_STATE(name, word) {"State." word, static_cast<std::uint32_t>(watch::State::name)},
// Each field's offset and each struct's size, by name, and the number of
// each kind and state, by its word: kept, though the program never reads
// it, for the reader.
[[gnu::used]] inline watch_field watch_layout[] = {WATCH_SIZE(Site),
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
						   WATCH_AT(Record, lost_out),
						   WATCH_AT(Record, lost_err),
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
						   // clang-format off
						   WATCH_KINDS(WATCH_KIND)
						   WATCH_STATES(WATCH_STATE)
						   // clang-format on
						   {"pointer", sizeof(void *)},
						   {nullptr, 0}};
#undef WATCH_AT
#undef WATCH_SIZE
#undef WATCH_KIND
#undef WATCH_STATE
}
#undef WATCH_KINDS
#undef WATCH_STATES
