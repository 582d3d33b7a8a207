# SPDX-License-Identifier: MIT
"""Writes a copy of a program's source that the web page can watch run:
the same source, every line where it was, with markers that record the
steps of each answer in order (watch.hpp).

    python3 watch.py SOURCE COPY HEADER DESCRIPTION --commands COMMANDS
    python3 watch.py SOURCE COPY HEADER DESCRIPTION COMPILER [FLAG...]

clang parses SOURCE once, as the compiler builds COPY: with the command
that COMMANDS, a compile_commands.json, gives for COPY; or with COMPILER
and its FLAGs. Its JSON syntax tree says where each statement of each
function that SOURCE defines begins and ends. S below
is a site (a marker's place), I a variable of main. The copy gets, on the
lines they concern:

- before each statement: watch::reached(S); and braces around a body that
  had none, to hold it; before a break that leaves a range-for,
  watch::leaves_range(S, S of the loop's passes);
- at each case and default label: watch::reached_label(S); and [[fallthrough]];
  between labels that stood together;
- around each condition: watch::outcome(S, (watch::before_condition(S), condition)),
  and for a switch watch::switch_on(S, (watch::before_condition(S), value)); where
  the head declares variables first, their registrations go first:
  (watch::declared_set(I, name), watch::outcome(...)); a condition that is a
  literal comes again after it, (watch::outcome(...), true), for the compiler
  to see that `while (true)` is endless;
- for a condition variable of an if or a switch, its declaration becomes
  the init-statement, its value (watch::before_condition(S), value), and the
  condition watch::declared_set(I, name), watch::outcome(S, name);
- for a condition variable of a while, which is made anew at each test:
  watch::outcome_as<T>(S, (watch::undeclared(I), watch::before_condition(S), value)), and
  watch::declared_set(I, name); first in the body;
- around a for's increment: (watch::reached(S), increment);
- first in each pass of a range-for: watch::undeclared(I); watch::range_goes_on(S);
  watch::declared_set(I, name); and after the loop, watch::range_ended(S, {I, ...}),
  the test that ended it, which a break skips;
- after each declaration of a variable of main: watch::declared_set(I, name), or
  watch::declared_unset(I, name) for one given no value;
- at the end of a scope of main's variables: watch::scope_ends({I, ...}, {I, ...}),
  which forgets those of the scopes within it, over already, notes what the
  rest hold while they are alive, then forgets those of this scope;
- around what may set a variable: watch::assigned(a = b),
  watch::extract(in, target) for in >> target, and watch::out_argument(argument)
  for a call's argument through which it may write;
- first in each initialiser of a base or a member that a constructor
  writes: (watch::reached(S), argument), and in the first of them to run,
  (watch::entered(), watch::reached(S), argument), which keeps the
  constructor's caller for its Frame;
- first in each function of SOURCE but main: watch::Frame watch_frame; (or
  watch::Frame watch_frame{watch::Frame::Entered{}}; in a constructor with a
  marked initialiser) which, once the function has returned, makes the
  statement that called it go on, a step of its own. This holds for any
  call that runs it: by its name, through a pointer, or from the library
  (a comparator that std::sort calls). The call itself is left as it is: a
  temporary that it gives lives as long as in SOURCE;
- around an argument of a call of the library that gives it a function or
  an object of SOURCE: watch::given(argument), so that the library's calls
  back go on in one step of the statement, once the last has returned.

The use of a macro is one unit: markers and registrations go around it,
never into it. Before the statement that holds it, watch::lent(name); for
each of main's variables that may be set inside it.

Each construct is handled by a method of its own. Any other stops the
build with FILE:LINE: <what> is not supported by the trace: a construct is
never passed through unwatched.

HEADER is what the copy includes first (the compiler's -include): the
sites, each a marker's place, and main's variables with where each is in
scope; and, where main's variables hold the source's structs or enums,
WATCH_NAMED_TYPES, which names their fields and values, and which the copy
writes just before main, where those types are declared. DESCRIPTION, JSON, names the variables in their order, for the
page.
"""
import pathlib
import sys

# The build runs the rewriter from the source tree, which it leaves as it was.
sys.dont_write_bytecode = True

import syntax_tree
from edits import Edits
from places import Places
from refused import Refused, without_exceptions
from source import Source
from visitor import Visitor


def main(source, copy, header, description, *compiler):
    directory = None
    if compiler[:1] == ("--commands",) and len(compiler) == 2:
        found = syntax_tree.command_of(compiler[1], copy)
        if found is None:
            sys.exit(f"watch.py: {compiler[1]} has no command for {copy}")
        command, directory = found
    else:
        command = list(compiler)
    try:
        text = pathlib.Path(source).read_bytes()
    except OSError as error:
        sys.exit(f"watch.py: cannot read {source}: {error.strerror}")
    original, edits, places = Source(text), Edits(), Places()
    try:
        definitions = syntax_tree.parse(command, directory, source, text)
        if not definitions.main:
            sys.exit(f"watch.py: {source} has no main")
        definitions.refuse()
        visitor = Visitor(original, edits, places, definitions)
        visitor.watch()
    except syntax_tree.NotParsed as failure:
        if (refusal := without_exceptions(failure.diagnostics, source)) is not None:
            sys.exit(f"{source}:{refusal[0]}: {refusal[1]} is not supported by the trace")
        sys.stderr.write(failure.diagnostics)
        sys.exit(f"watch.py: clang could not parse {source}")
    except Refused as refused:
        line = original.line(refused.at) if refused.at is not None else 0
        sys.exit(f"{source}:{line}: {refused.what} is not supported by the trace")
    places.number()
    body = edits.render(text)
    # The copy's lines are numbered as the source's: diagnostics name them.
    pathlib.Path(copy).write_bytes(b'#line 1 "' + source.encode() + b'"\n' + body)
    pathlib.Path(header).write_text(places.header(visitor.value_types.header()))
    pathlib.Path(description).write_text(places.description())


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(
            "usage: watch.py SOURCE COPY HEADER DESCRIPTION --commands COMMANDS\n"
            "       watch.py SOURCE COPY HEADER DESCRIPTION COMPILER [FLAG...]"
        )
    main(*sys.argv[1:])
