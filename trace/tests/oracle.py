# SPDX-License-Identifier: MIT
"""The page's record of a program judged by a debugger: the program built
natively (g++ -O0 -g, linked statically) and run under gdb (debugger.py),
and its web build run under node with the page's own runtime and reader
(record.mjs), on the same answers. For each answer, these must agree: the
lines that ran, in order; the outcome of each condition (true or false,
the case a switch took, or none); what each step wrote to standard output
and to standard error; the values of main's variables before each step of
main; where the program waits, and main's variables there; and at the end,
the exit status. Every line that the debugger hits counts, in a step of
the page or not (but for the conventions below): a function that runs
unwatched shows as lines that the debugger alone hits.

    python3 oracle.py NAME SOURCE PAGE (--wasm=FILE | --web-build=DIR)
                      [--input=TEXT...] [--inputs=FILE] [--require]

PAGE is the web page's folder, whose runtime.js and record.js run the
program and read its record. --wasm names the program's web build, as the
web build made it; --web-build names the web build's folder instead, whose
compile command (compile_commands.json) makes the watched copy of SOURCE
and builds it here, as the web build would. A program that the tracer
refuses is not judged (sanitized.txt says which are refused, and why).

The runs: each --input is the whole input of one, as the program's
ORACLE_INPUTS in its add_program() call gives them; --inputs names a file
of inputs, blocks between lines `---` (course/NAME.inputs, as sanitized.py
reads them). Then ORACLE_RUNS runs (10 by default) whose answers are made
from seeds, one after another from the first: numbers at the limits of
int, menu entries 0 to 7, junk words, blank lines, several answers on a
line, a UTF-8 character cut short, an input that ends in the middle of a
line. The first seed comes from the commit (its short hash read as a
number), so that each run of a commit meets the same answers, and a
failure is the commit's; ORACLE_SEED=fresh starts from a random seed;
ORACLE_SEED=N runs the one seed N alone, which replays a failure. A failure
says its seed and its input. A run on which the program itself does not end
within seconds, or stops on a signal, or that hits more than
ORACLE_HIT_LIMIT lines (12000), is not judged, and said so.

oracle.txt says what is expected instead of agreement, for a known fault:
`NAME fails SIGN`, with the reason above it, or `* fails SIGN` for a fault
that any program may show. Each run's first difference must then hold one
of the program's signs, or of those of `*`, and each sign of the program's
own must show in a run, so that a fault mended fails its test until its
line goes.

Without gdb, g++, clang++, node or the web build, the check is skipped
(exit 77), saying why, and leaves a note where SKIP_NOTE says; with
--require, it fails instead.

What the two count differently, by convention, and why:
- A step of the page at a line that has no code in the native line table
  (a case label, a declaration with no initialiser) is left out: there is
  no address to break at. What it wrote and changed counts with the step
  before.
- The debugger's hits at a line of a function's opening or closing brace
  that holds no statement (structure.py) are left out: they are the
  function's entry, and its leaving (destructors, the return's jump),
  which the page counts with the steps inside. A function on one line
  keeps its hits.
- The debugger's hits before main begins are left out: the library's
  start-up.
- Hits of one line in a row count once, and a hit at a line inside a step
  that spans several lines counts as that step's first line: the line
  table breaks a statement into several addresses, as it likes.
- When a call returns into the statement that made it, the statement goes
  on, a step of its own: on the page, the step that resumes it; in the
  debugger, a step at the caller's line, whether or not the compiler put
  an address there to hit.
- Each answer after the first begins where the last one waited: the
  page's step that resumes there, and the debugger's hits on that line
  before any other, are one, not compared as a line; what they wrote, and
  the outcomes they hold, are compared.
- The debugger tells a condition's outcome from where execution goes next
  in the same call (the frame pointer tells calls apart): into the branch
  is true, or the case whose line it is; elsewhere, false, or no case. A
  case is judged by the line it leads to, as labels that stand together
  lead to one. Left out are the outcomes that the lines cannot tell: of a
  condition whose branch shares a line with its head (`if (n < 0) n = 0;`
  on one line), whose branch is empty, whose head shares a line with
  another condition's head (structure.py), or that has no code at its
  line, which the compiler decided.
- Values are compared before each step of main, where both show the
  variable: the page where its state is "set" (not "not set", whose memory
  the debugger shows as it is), the debugger where the variable is in
  scope, not on its declaration's line. A change that a called function
  makes through a reference shows on the page when the call returns, and
  in the debugger at once: comparing at the steps of main alone, the
  return's own step left out, sees both alike. Where the program waits,
  the variables in scope must be the same too, but where a read goes on
  from the answer before, nothing else run (the line it read had no end,
  or held blanks alone): the library fills a string as it reads, and the
  page shows it as the read began.
"""
import json
import os
import pathlib
import random
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

from sanitized import inputs_of, skipped
from structure import Structure

HERE = pathlib.Path(__file__).resolve().parent
REWRITER = HERE.parent / "rewriter" / "watch.py"
RUNTIME = HERE.parent / "runtime"
OUTCOMES = {"true", "false", "case", "no case"}
# The seconds a plain run of the program gets to end, before it is run
# under the debugger.
PLAIN_DEADLINE = 5
SEEDED_RUNS = 10


class Position:
    """A place in an answer's run, as one side counts it: its line (None
    for where the answer begins), whether it is in main, main's values
    before it, and what it wrote."""

    def __init__(self, line, in_main=False, values=None):
        self.line, self.in_main, self.values = line, in_main, values
        self.out = self.err = ""


class Account:
    def __init__(self):
        self.positions = [Position(None)]
        self.outcomes = []  # (order, line, outcome)

    @property
    def current(self):
        return self.positions[-1]

    def at(self, line, in_main, values):
        """The position for a step or a hit at `line`: the current one
        if it is at that line already."""
        if self.current.line != line:
            self.positions.append(Position(line, in_main, values))
        return self.current

    def lines(self):
        return [p.line for p in self.positions[1:]]

    def ordered_outcomes(self):
        return [(line, outcome) for _, line, outcome in sorted(self.outcomes, key=lambda o: o[0])]


class Lines:
    """Where the two sides' lines meet: the lines with code, and the step
    that holds a line."""

    def __init__(self, code, sites):
        self.code = sorted(code)
        self.sites = sites
        self.firsts = {}

    def first(self, line):
        """The first line of the smallest step that holds `line`, or the
        line itself where no step holds it."""
        if line not in self.firsts:
            holding = [s["lines"] for s in self.sites if s["lines"][0] <= line <= s["lines"][1]]
            self.firsts[line] = min(holding, key=lambda s: s[1] - s[0])[0] if holding else line
        return self.firsts[line]

    def has_code(self, lines):
        return any(lines[0] <= line <= lines[1] for line in self.code)

    def led_to(self, label):
        """The line that a case label at `label` leads to: the first with
        code from it on."""
        return self.first(next((line for line in self.code if line >= label), label))


def page_accounts(recorded, lines, judged):
    """The page's accounts, as Account, from record.mjs's lines."""
    tables, answers = recorded[0], recorded[1:-1]
    sites, variables = tables["sites"], tables["variables"]
    state = {}  # variable: (state, text), as the changes leave it
    accounts = []
    for k, answer in enumerate(answers):
        account = Account()
        for i, step in enumerate(answer["steps"]):
            site, line = step["site"], step["lines"][0]
            if k > 0 and i == 0:
                where = account.positions[0]  # where the last answer waited
            elif not lines.has_code(step["lines"]):
                where = account.current
            else:
                shown = {}
                for v, variable in enumerate(variables):
                    first, last = variable["scope"]
                    if first <= site <= last and state.get(v, ("",))[0] == "set":
                        shown[variable["name"]] = state[v][1]
                where = account.at(line, sites[site]["inMain"], shown)
            where.out += step["out"]
            where.err += step["err"]
            if step["kind"] in OUTCOMES and line in judged:
                taken = lines.led_to(step["taken"]) if step["kind"] == "case" else None
                account.outcomes.append((i, line, step["kind"] if taken is None else f"case {taken}"))
            for change in step["changes"]:
                state[change["variable"]] = (change["state"], change["text"])
        account.steps = [(tuple(step["lines"]), step["kind"]) for step in answer["steps"]]
        accounts.append(account)
    return accounts


def debugger_accounts(seen, lines, structure, judged):
    """The debugger's accounts, as Account, from debugger.py's lines."""
    rows, accounts = seen[0]["rows"], []
    heads = {}
    for c in judged:
        for line in range(c.head[0], c.head[1] + 1):
            heads[line] = c
    hits = []  # every hit from main's start: (account, order, line, frame, entry)
    started = False
    values = {}
    calls = Calls()  # each call's frame: the line of its last position
    for k, answer in enumerate(seen[1:]):
        account = Account()
        resuming = k > 0
        waited = lines.first(seen[k]["waits"]) if k > 0 else None

        def goes_on(frame, entry=False):
            """A call returned into the one at `frame`: the statement that
            made it goes on, a step at its line."""
            if calls.arrive(frame, entry) and frame in calls.last:
                account.at(calls.last[frame], False, None)

        for order, event in enumerate(answer["events"]):
            if event[0] in ("out", "err"):
                if started and event[2] is not None:
                    goes_on(event[2])
                setattr(account.current, event[0], getattr(account.current, event[0]) + event[1])
                continue
            row, frame = event[0], event[1]
            line, in_main, entry = rows[row]
            if len(event) > 2:
                values = event[2]
            started = started or in_main
            if not started:
                continue
            hits.append((k, order, line, frame, entry))
            goes_on(frame, entry)
            if line in structure.braces:
                continue
            line = lines.first(line)
            if resuming and line == waited:
                continue
            resuming = False
            account.at(line, in_main, values if in_main else None)
            if not entry:
                calls.last[frame] = line
        accounts.append(account)
    for account, order, line, outcome in outcomes_of(hits, heads, lines):
        accounts[account].outcomes.append((order, line, outcome))
    return accounts


class Calls:
    """The calls under way, each known by its frame pointer, which is lower
    the deeper the call: `last` holds what is known of each. A hit or a
    write in a call is its arrival: the calls below it have returned. A
    function's entry, where the frame pointer is still the caller's, begins
    a call whose frame is the next below, which may be one that has
    returned."""

    def __init__(self):
        self.last = {}
        self.current = None  # the call where the last arrival was
        self.entered = None  # the caller, where a call has just begun

    def arrive(self, frame, entry=False):
        """Notes an arrival; answers whether a call below returned into
        this one."""
        if entry:
            self.entered = frame
            return False
        for gone in [f for f in self.last if f < frame or (self.entered is not None and f == frame < self.entered)]:
            del self.last[gone]
        self.entered = None
        returned = self.current is not None and self.current < frame
        self.current = frame
        return returned


def outcomes_of(hits, heads, lines):
    """The outcomes that the debugger's hits tell: for each run of hits on
    a judged condition's head in one call, the line where that call goes
    next. Each is placed where its condition began, or where it was told:
    if a read came between, or for a range-for, whose head makes its range
    before it tests. Answers (account, order, line, outcome)."""
    found = []
    calls = Calls()  # each call's frame: the line of its last hit
    for i, (account, order, line, frame, entry) in enumerate(hits):
        calls.arrive(frame, entry)
        if entry:
            continue
        before = calls.last.get(frame)
        calls.last[frame] = line
        condition = heads.get(line)
        if condition is None or (before is not None and heads.get(before) is condition):
            continue
        for j in range(i + 1, len(hits)):
            later_account, later_order, later, later_frame, later_entry = hits[j]
            if later_entry or later_frame < frame:
                continue
            if later_frame > frame:
                break  # the call returned inside its condition
            if condition.head[0] <= later <= condition.head[1]:
                continue
            inside = condition.branch[0] <= later <= condition.branch[1]
            if condition.kind == "switch":
                outcome = f"case {lines.first(later)}" if inside else "no case"
            else:
                outcome = "true" if inside else "false"
            # A range-for makes its range, with the calls that takes,
            # before its first test: that outcome goes after them, where
            # the call goes next.
            if later_account == account and not condition.range_for:
                where = (account, order)
            else:
                where = (later_account, later_order)
            found.append((*where, lines.first(condition.line), outcome))
            break
    return found


def lines_differ(mine, hit, again):
    """How the page's lines `mine` differ from the debugger's `hit`: where,
    and what one side has alone there, if the rest then agrees for a few."""
    at = next((i for i, (a, b) in enumerate(zip(mine, hit)) if a != b), min(len(mine), len(hit)))
    said = f"the lines differ from step {at + 1}"
    if again:
        said += " (the page gives the steps of the account before again)"
    for extra in range(1, 24):
        if hit[at + extra : at + extra + 3] == mine[at : at + 3]:
            said += f": the debugger alone hits {hit[at:at + extra]}"
            break
        if mine[at + extra : at + extra + 3] == hit[at : at + 3]:
            said += f": the page alone has {mine[at:at + extra]}"
            break
    return (f"{said}; the page's {mine[at:at + 8]}, the debugger's {hit[at:at + 8]} "
            f"(after {mine[max(at - 4, 0):at]})")


def compared(page, debugger, page_end, debugger_end, tally):
    """The differences between the page's accounts and the debugger's, as
    lines of text, the first of each account first. `tally` counts the
    steps, outcomes and values that agree."""
    if len(page) != len(debugger):
        return [f"the page has {len(page)} accounts, the debugger {len(debugger)}"]
    problems = []
    for k, (ours, theirs) in enumerate(zip(page, debugger)):
        where = f"account {k}"
        mine, hit = ours.lines(), theirs.lines()
        if mine != hit:
            # A read that goes on in the line that the last one read: the
            # debugger hits nothing between the two reads.
            again = k > 0 and not hit and ours.steps and ours.steps == page[k - 1].steps
            problems.append(f"{where}: {lines_differ(mine, hit, again)}")
            continue
        mine, told = ours.ordered_outcomes(), theirs.ordered_outcomes()
        tally["steps"] += len(hit)
        if mine == told:
            tally["outcomes"] += len(told)
        else:
            at = next((i for i, (a, b) in enumerate(zip(mine, told)) if a != b), min(len(mine), len(told)))
            shown = lambda o: ", ".join(f"{line} {outcome}" for line, outcome in o[at:at + 4]) or "none"
            problems.append(f"{where}: the outcomes differ from outcome {at + 1}: the page's {shown(mine)}; "
                            f"the debugger's {shown(told)}")
        differing = set()  # a variable wrong once is often wrong on
        for i, (a, b) in enumerate(zip(ours.positions, theirs.positions)):
            step = f"at line {a.line}" if a.line is not None else "where it resumes"
            for stream in ("out", "err"):
                if getattr(a, stream) != getattr(b, stream):
                    problems.append(f"{where}, step {i} {step}: it writes {getattr(a, stream)!r} to std{stream} "
                                    f"on the page, {getattr(b, stream)!r} in the debugger")
            if a.in_main and b.in_main and a.values is not None and b.values is not None:
                for name, text in a.values.items():
                    tally["values"] += name in b.values and b.values[name] == text
                    if name in b.values and b.values[name] != text and name not in differing:
                        differing.add(name)
                        problems.append(f"{where}, before line {a.line} (step {i}): {name} is {text} on the page, "
                                        f"{b.values[name]} in the debugger")
    problems += waiting(page_end, debugger_end, [not theirs.lines() for theirs in debugger])
    return problems


def waiting(page_end, debugger_end, read_on):
    """Where each answer's read waits, and main's variables there; but for
    the values where a read goes on (`read_on`, an account in which the
    debugger hit no line)."""
    problems = []
    for k, (ours, theirs) in enumerate(zip(page_end[:-1], debugger_end[:-1])):
        where = f"account {k}"
        for key in ("waits", "waitsInMain"):
            if ours[key] != theirs[key]:
                problems.append(f"{where}: the page {key} {ours[key]}, the debugger {theirs[key]}")
        if k > 0 and read_on[k]:
            continue
        # Variables of one name in two blocks: the one in scope, if any,
        # the innermost (declared last).
        values = {}
        for value in ours["values"]:
            if value["inScope"] or not values.get(value["name"], {}).get("inScope"):
                values[value["name"]] = value
        for variable, value in values.items():
            if not value["inScope"]:
                if variable in theirs["values"]:
                    problems.append(f"{where}: {variable} is in scope for the debugger alone")
            elif variable not in theirs["values"]:
                problems.append(f"{where}: {variable} is in scope for the page alone")
            elif value["state"] == "set" and value["text"] != theirs["values"][variable]:
                problems.append(f"{where}, where it waits: {variable} is {value['text']} on the page, "
                                f"{theirs['values'][variable]} in the debugger")
        for variable in theirs["values"]:
            if variable not in values:
                problems.append(f"{where}: the page does not know {variable}")
    if page_end[-1]["status"] != debugger_end[-1]["status"]:
        problems.append(f"the exit status is {page_end[-1]['status']} on the page, "
                        f"{debugger_end[-1]['status']} in the debugger")
    return problems


def judge(recorded, seen, structure, tally):
    """The differences of one run: the page's record (record.mjs's lines)
    against what the debugger saw (debugger.py's lines)."""
    lines = Lines(seen[0]["lines"], recorded[0]["sites"])
    # A condition that the compiler decided, with no code at its line, has
    # no hit to judge by.
    conditions = [c for c in structure.judged() if c.line in lines.code]
    judged = {lines.first(c.line) for c in conditions}
    page = page_accounts(recorded, lines, judged)
    debugger = debugger_accounts(seen, lines, structure, conditions)
    ends = recorded[1:-1] + [recorded[-1]], seen[1:]
    return compared(page, debugger, *ends, tally)


# The answers that seeded runs are made of, each kind with its weight.
LIMITS = ["-2147483648", "2147483647", "0", "-1", "2147483648", "-2147483649"]
JUNK = ["x", "abc", "3x", "-", "+", "1.5", "1e3", "yes", "Ada", "0x10", "--", "!"]


def answer(random_):
    kind = random_.choices(["limit", "small", "menu", "junk", "blank", "several", "cut"], [3, 3, 4, 2, 1, 2, 1])[0]
    if kind == "limit":
        return random_.choice(LIMITS).encode()
    if kind == "small":
        return str(random_.randint(-3, 40)).encode()
    if kind == "menu":
        return str(random_.randint(0, 7)).encode()
    if kind == "junk":
        return random_.choice(JUNK).encode()
    if kind == "blank":
        return b""
    if kind == "several":
        words = [random_.choice([random_.choice(LIMITS), str(random_.randint(0, 9)), random_.choice(JUNK)])
                 for _ in range(random_.randint(2, 4))]
        return random_.choice([" ", "  ", "\t"]).join(words).encode()
    # A word with a UTF-8 character, cut short at its end or not.
    word = random_.choice(["é", "Zoë", "ñ1", "€"]).encode()
    return word[:-1] if random_.random() < 0.7 else word


def seeded_input(seed):
    """The input of the seeded run `seed`: a few answers, a line each, the
    last line's end left out at times, as an input that stops in the middle
    of a line."""
    random_ = random.Random(seed)
    answers = [answer(random_) for _ in range(random_.randint(1, 12))]
    data = b"\n".join(answers)
    return data if random_.random() < 0.25 else data + b"\n"


def first_seed():
    """The first seed, and where it came from (ORACLE_SEED, above), and
    whether it is to run alone."""
    given = os.environ.get("ORACLE_SEED")
    fresh = random.randrange(2**31)
    if given == "fresh":
        return fresh, "fresh", False
    if given is not None:
        if not given.isdigit():
            sys.exit(f'oracle.py: ORACLE_SEED is "{given}": a seed (digits), or "fresh"')
        return int(given), "ORACLE_SEED", True
    try:
        commit = subprocess.run(["git", "-C", HERE, "rev-parse", "HEAD"], capture_output=True, text=True,
                                check=True).stdout[:7]
    except (OSError, subprocess.CalledProcessError):
        return fresh, "fresh, with no git commit to take them from", False
    return int(commit, 16), f"commit {commit}", False


def expected_of(name):
    """The signs of the known faults that oracle.txt gives `name`, each
    with whether a run must show it: those given to every program (`*`)
    need not."""
    signs = []
    for line in (HERE / "oracle.txt").read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            program, outcome, sign = line.split(maxsplit=2)
            if program in (name, "*") and outcome == "fails":
                signs.append((sign, program == name))
    return signs


def compile_command(web):
    """The compiler and the flags with which the web build compiles a
    watched copy, less what names the copy, and less -Werror: the record
    is judged here, not the copy's warnings (sanitized.py reads those)."""
    entries = json.loads((web / "compile_commands.json").read_text())
    entry = next((e for e in entries if "/watched/" in e["file"]), None)
    if entry is None:
        return None
    words = entry.get("arguments") or shlex.split(entry["command"])
    kept, skip = [], False
    for i, word in enumerate(words):
        if skip:
            skip = False
        elif word in ("-o", "-include", "-iquote"):
            skip = True
        elif word not in ("-c", "-Werror", entry["file"]):
            kept.append(word)
    return kept


def built_for_the_web(source, web, scratch):
    """Builds the watched copy of `source` as the web build would: answers
    the program, or ("refused", message), or ("failed", what was said)."""
    command = compile_command(web)
    copy, header = scratch / "watched.cpp", scratch / "watched.hpp"
    traced = subprocess.run([sys.executable, REWRITER, source, copy, header, scratch / "watched.json", *command],
                            capture_output=True, text=True, timeout=180)
    if traced.returncode != 0:
        said = traced.stderr.strip()
        if re.fullmatch(r".+:[0-9]+: .+ is not supported by the trace", said):
            return "refused", said
        return "failed", f"the tracer failed:\n{said}"
    program = scratch / "program.wasm"
    # The two names through which the page reads the record, which the web
    # build exports too (watch.cmake).
    link = ["-Wl,--export=watch_record", "-Wl,--export=watch_layout"]
    made = subprocess.run([*command, f"-I{RUNTIME}", "-iquote", pathlib.Path(source).parent, "-include", header, copy,
                           "-o", program, *link], capture_output=True, text=True, timeout=300)
    if made.returncode != 0:
        first = "\n".join(line for line in made.stderr.splitlines() if "error" in line)
        return "failed", f"the watched copy does not build for the web:\n{first or made.stderr}"
    return program


def missing_tools(page, wasm, web):
    missing = [f"{tool} is not installed" for tool in ("gdb", "node", "g++", "clang++") if shutil.which(tool) is None]
    if not (pathlib.Path(page) / "runtime.js").exists():
        missing.append(f"the web page ({page}) is not built (cmake --workflow --preset web)")
    elif wasm and not pathlib.Path(wasm).exists():
        missing.append(f"{wasm} is not built (cmake --workflow --preset web)")
    elif web and not (pathlib.Path(web) / "compile_commands.json").exists():
        missing.append(f"the web build ({web}) is not configured (cmake --workflow --preset web)")
    return missing


def seen_natively(native, given, scratch, number, source):
    """What the debugger saw of a run on `given`, as debugger.py's lines,
    or a note that the run is not judged."""
    try:
        plain = subprocess.run([native], input=given, capture_output=True, timeout=PLAIN_DEADLINE)
    except subprocess.TimeoutExpired:
        return f"not judged: the program itself does not end within {PLAIN_DEADLINE} s"
    if plain.returncode < 0:
        return f"not judged: the program itself stops on signal {-plain.returncode}"
    answers, fifo, out = scratch / f"answers{number}", scratch / "fifo", scratch / "debugger.json"
    answers.write_bytes(given)
    fifo.unlink(missing_ok=True)
    os.mkfifo(fifo)
    environment = {**os.environ, "ORACLE_SOURCE": str(source), "ORACLE_INPUT": str(answers),
                   "ORACLE_FIFO": str(fifo), "ORACLE_OUT": str(out)}
    out.unlink(missing_ok=True)
    debugger = subprocess.run(["gdb", "-batch", "-nx", "-x", HERE / "debugger.py", "--args", native],
                              env=environment, capture_output=True, timeout=300)
    seen = [json.loads(line) for line in out.read_text().splitlines()] if out.exists() else []
    if not seen or not ({"cut", "status"} & seen[-1].keys()):
        sys.exit(f"oracle.py: debugger.py failed:\n{debugger.stderr.decode(errors='replace')}")
    if "cut" in seen[-1]:
        return f"not judged: it hits more than {seen[-1]['cut']} lines"
    return seen


def recorded_on_the_page(page, program, inputs):
    """The page's record of a run on each of the files `inputs`, each as
    record.mjs's lines, or the message of a run that failed."""
    if not inputs:
        return []
    done = subprocess.run(["node", "--expose-gc", HERE / "record.mjs", page, program, *inputs], capture_output=True,
                          timeout=600)
    if done.returncode != 0:
        said = done.stderr.decode(errors="replace").strip().splitlines()
        sys.exit(f"oracle.py: record.mjs failed: {said[-1] if said else done.returncode}")
    runs, lines = [], []
    for line in done.stdout.decode().splitlines():
        lines.append(json.loads(line))
        if "status" in lines[-1] or "failed" in lines[-1]:
            runs.append(lines if "status" in lines[-1] else lines[-1]["failed"])
            lines = []
    return runs


def main(name, source, page, *options):
    require = "--require" in options
    runs = [(o.removeprefix("--input=").encode(), None) for o in options if o.startswith("--input=")]
    wasm = next((o.removeprefix("--wasm=") for o in options if o.startswith("--wasm=")), None)
    web = next((o.removeprefix("--web-build=") for o in options if o.startswith("--web-build=")), None)
    for option in options:
        if option.startswith("--inputs="):
            blocks = pathlib.Path(option.removeprefix("--inputs=")).resolve().with_suffix("")
            runs += [(given, None) for given in inputs_of(blocks)]
    known = ("--require", "--input=", "--inputs=", "--wasm=", "--web-build=")
    unknown = [o for o in options if not o.startswith(known)]
    if unknown or (wasm is None) == (web is None):
        sys.exit(f"oracle.py: {'unknown options ' + ' '.join(unknown) if unknown else 'one of --wasm and --web-build'}")
    missing = missing_tools(page, wasm, web)
    if missing:
        why = f"{'; '.join(missing)}: the page's record cannot be judged"
        skipped(why, require, f"oracle.{name.replace('/', '.')}")
        return 1 if require else 77
    first, origin, alone = first_seed()
    count = 1 if alone else int(os.environ.get("ORACLE_RUNS", SEEDED_RUNS))
    if alone:
        runs = []
    runs += [(seeded_input(seed), seed) for seed in range(first, first + count)]
    # A seed run alone, the runs that show the program's faults are not run.
    signs = [(sign, required and not alone) for sign, required in expected_of(name)]
    found = []  # each run's differences: (input, seed, differences)
    tally = {"steps": 0, "outcomes": 0, "values": 0}
    notes = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        if web:
            made = built_for_the_web(source, pathlib.Path(web), scratch)
            if isinstance(made, tuple) and made[0] == "refused":
                print(f"{name}: not judged: the tracer refuses it ({made[1]})")
                return 0
            if isinstance(made, tuple):
                found.append((None, None, [made[1]]))
                runs = []
            else:
                wasm = made
        native = scratch / "native"
        # Linked statically, the program starts under gdb without the libraries to load.
        subprocess.run(["g++", "-std=c++20", "-O0", "-g", "-no-pie", "-static", source, "-o", native], check=True,
                       timeout=120)
        structure = Structure(source, "clang++") if runs else None
        judged = []  # the runs to judge: (input, seed, what the debugger saw)
        for number, (given, seed) in enumerate(runs):
            seen = seen_natively(native, given, scratch, number, source)
            if isinstance(seen, str):
                notes.append(f"{describe(given, seed)}: {seen}")
            else:
                judged.append((given, seed, seen, scratch / f"answers{number}"))
        recorded = recorded_on_the_page(page, wasm, [answers for *_, answers in judged])
        for (given, seed, seen, _), ours in zip(judged, recorded):
            differences = [f"the web build's run failed: {ours}"] if isinstance(ours, str) else judge(
                ours, seen, structure, tally)
            if differences:
                found.append((given, seed, differences))
    return verdict(name, signs, found, notes, len(runs), first, origin, count, tally)


def describe(given, seed):
    which = "a fixed run" if seed is None else f"seed {seed} (ORACLE_SEED={seed} replays it)"
    return f"{which}, input {given!r}"


def verdict(name, signs, found, notes, count, first, origin, seeded, tally):
    """Says what was found; answers the exit status: 0 if it is what
    oracle.txt expects."""
    for note in notes:
        print(note)
    unexpected, shown = [], set()
    # A program's own signs first, then those of every program: a run may
    # show both.
    ordered = sorted(signs, key=lambda s: not s[1])
    for given, seed, differences in found:
        sign = next((sign for sign, _ in ordered if sign in differences[0]), None)
        if sign is None:
            unexpected.append((given, seed, differences))
        elif sign not in shown:
            shown.add(sign)
            print(f"{name}: fails, as oracle.txt expects ({sign}): "
                  f"{describe(given, seed) if given is not None else 'before any run'}:\n  {differences[0]}")
    for given, seed, differences in unexpected:
        print(f"{name}: {describe(given, seed) if given is not None else 'before any run'}:")
        for difference in differences[:6]:
            print(f"  {difference}")
        if len(differences) > 6:
            print(f"  and {len(differences) - 6} differences more")
    missed = [sign for sign, required in signs if required and sign not in shown]
    for sign in missed:
        print(f"{name}: oracle.txt expects a fault that shows {sign!r}, but no run shows it")
    print(f"{name}: {count} runs, {seeded} of them from seeds {first} on ({origin}); "
          f"{len(found)} with differences from the debugger, {len(unexpected)} unexpected; "
          f"agreed: {tally['steps']} steps, {tally['outcomes']} outcomes, {tally['values']} values")
    return 1 if unexpected or missed else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: oracle.py NAME SOURCE PAGE (--wasm=FILE | --web-build=DIR) [--input=TEXT...] "
                 "[--inputs=FILE] [--require]")
    sys.exit(main(*sys.argv[1:]))
