# SPDX-License-Identifier: MIT
"""Checks that a program's watched copy does what the program does, both
built with AddressSanitizer and UndefinedBehaviorSanitizer: a marker that
keeps a temporary too short a life, reads what is gone, or overflows shows
here, where the web build would go on quietly.

    python3 sanitized.py PROGRAM CLANG [FLAG...] [--require]

PROGRAM is cases/NAME or course/NAME, a .cpp of this folder. The program
and the copy that the tracer (rewriter/watch.py) makes of it are built with
CLANG, -std=c++20, the sanitizers and the FLAGs, once with libstdc++ and
once with libc++; the copy as check.py builds it, with -DWATCH_NATIVE, the
runtime's folder and the header that the tracer wrote. Each is run on each
of the program's inputs, under a deadline, with the copy's record going to
a file of its own (WATCH_RECORD): standard output, standard error and the
exit status must be the same, byte for byte. The program alone must build
without a warning and run clean; so must the copy.

A case's input is cases/NAME.input, or none. A course program's inputs are
in course/NAME.inputs: blocks of lines, each an input, between lines
`---`; a block before the line `--- cut` ends without its last newline,
the input ending in the middle of a line.

sanitized.txt says what is expected instead of the same behaviour: the
tracer's refusal, with its message (FILE:LINE: <what> is not supported by
the trace, and status 1), or a known fault, with a sign that its report
holds. A program whose outcome differs from the table fails, so a change
that makes the tracer accept a program, or mends a fault, updates the table.

Without libc++ its half is skipped, saying why, and leaves a note where
SKIP_NOTE says; with --require, it fails instead.
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
REWRITER = HERE.parent / "rewriter" / "watch.py"
RUNTIME = HERE.parent / "runtime"
SANITIZERS = ["-fsanitize=address,undefined", "-fno-sanitize-recover=all", "-fno-omit-frame-pointer", "-g"]
LIBRARIES = {"libstdc++": [], "libc++": ["-stdlib=libc++"]}
BUILD_DEADLINE = 180
RUN_DEADLINE = 20
# What a sanitizer writes when it finds a fault.
FAULT = re.compile(rb"ERROR: (Address|Leak)Sanitizer|runtime error:")


def inputs_of(program):
    """The inputs that `program` (cases/NAME or course/NAME) is run on."""
    source = HERE / f"{program}.cpp"
    single = source.with_suffix(".input")
    if single.exists():
        return [single.read_bytes()]
    blocks = source.with_suffix(".inputs")
    if not blocks.exists():
        return [b""]
    found, block = [], b""
    for line in blocks.read_bytes().splitlines(keepends=True):
        separator = line.rstrip(b"\n")
        if separator in (b"---", b"--- cut"):
            found.append(block[:-1] if separator == b"--- cut" and block.endswith(b"\n") else block)
            block = b""
        else:
            block += line
    return found + [block]


def expected_of(program, library):
    """What sanitized.txt expects of `program` built with `library`:
    ("refused", message), ("fails", sign) or None, the same behaviour."""
    for line in (HERE / "sanitized.txt").read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        key, outcome, what = line.split(maxsplit=2)
        name, _, only = key.partition("@")
        if name == program and only in ("", library):
            return outcome, what
    return None


def run(command, deadline, **options):
    return subprocess.run(command, cwd=HERE, capture_output=True, timeout=deadline, **options)


def first_lines(data, count=6):
    return "\n".join(data.decode(errors="replace").splitlines()[:count])


class Checked:
    """What was found of one program with one library."""

    def __init__(self):
        self.refusal = None  # the tracer's message, when it refused
        self.faults = []  # what went wrong, each a text

    def fault(self, text):
        self.faults.append(text)


def traced(program, clang, library, scratch, checked):
    """Runs the tracer: the copy and its header, or None where it refuses."""
    copy, header = scratch / "watched.cpp", scratch / "watched.hpp"
    tracer = run(
        [sys.executable, REWRITER, f"{program}.cpp", copy, header, scratch / "watched.json", clang, "-std=c++20",
         *LIBRARIES[library]],
        BUILD_DEADLINE,
    )
    if tracer.returncode == 0:
        return copy, header
    message = tracer.stderr.decode(errors="replace")
    form = re.compile(rf"{re.escape(program)}\.cpp:[0-9]+: .+ is not supported by the trace\n")
    if tracer.returncode == 1 and form.fullmatch(message):
        checked.refusal = message.strip()
    else:
        checked.fault(f"the tracer failed with status {tracer.returncode}, not in the form of a refusal:\n{message}")
    return None


def built(what, command, checked):
    """Builds; a build that fails or warns is a fault."""
    result = run(command, BUILD_DEADLINE)
    if result.returncode != 0 or result.stderr:
        verb = "does not build" if result.returncode != 0 else "builds with a warning"
        checked.fault(f"{what} {verb}:\n{first_lines(result.stderr)}")
        return False
    return True


def compared(program, plain, watched, scratch, checked):
    """Runs both on each input; what each writes and how it ends must agree."""
    for number, given in enumerate(inputs_of(program), 1):
        try:
            original = run([plain], RUN_DEADLINE, input=given)
            # The copy's record goes to a file of its own, not to what it writes.
            record = {**os.environ, "WATCH_RECORD": str(scratch / "record")}
            copy = run([watched], RUN_DEADLINE, input=given, env=record)
        except subprocess.TimeoutExpired as late:
            checked.fault(f"input {number}: {pathlib.Path(late.cmd[0]).name} did not end within {RUN_DEADLINE} s")
            return
        if FAULT.search(original.stderr):
            checked.fault(f"input {number}: the program itself is faulty:\n{first_lines(original.stderr, 12)}")
            continue
        if FAULT.search(copy.stderr):
            checked.fault(f"input {number}: the watched copy is faulty:\n{first_lines(copy.stderr, 12)}")
            continue
        for stream in ("stdout", "stderr", "returncode"):
            if getattr(original, stream) != getattr(copy, stream):
                checked.fault(
                    f"input {number} ({given!r}): the watched copy's {stream} is {getattr(copy, stream)!r};"
                    f" the program's, {getattr(original, stream)!r}"
                )


def check(program, clang, library, flags):
    checked = Checked()
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        made = traced(program, clang, library, scratch, checked)
        if made is None:
            return checked
        copy, header = made
        common = [clang, "-std=c++20", *LIBRARIES[library], *SANITIZERS, *flags]
        plain, watched = scratch / "program", scratch / "watched"
        if not built("the program", [*common, f"{program}.cpp", "-o", plain], checked):
            return checked
        if not built("the watched copy", [*common, "-DWATCH_NATIVE", f"-I{RUNTIME}", "-include", header, copy, "-o",
                                          watched], checked):
            return checked
        compared(program, plain, watched, scratch, checked)
    return checked


def summary(faults):
    """The first fault in full, the first line of each other: a fault
    found on one input is often found on each."""
    return "\n".join([faults[0], *(fault.splitlines()[0] for fault in faults[1:])])


def judged(program, library, checked):
    """Whether what was found is what sanitized.txt expects; says why not."""
    expected = expected_of(program, library)
    where = f"{program} with {library}"
    if checked.refusal is not None:
        if expected == ("refused", checked.refusal):
            print(f"{where}: refused, as expected: {checked.refusal}")
            return True
        print(f"{where}: the tracer refuses it with\n  {checked.refusal}\nwhich sanitized.txt does not say")
        return False
    if expected and expected[0] == "refused":
        print(f"{where}: sanitized.txt expects the refusal\n  {expected[1]}\nbut the tracer accepts it")
        for fault in checked.faults:
            print(fault)
        return False
    report = "\n".join(checked.faults)
    if expected and expected[0] == "fails":
        if checked.faults and expected[1] in report:
            print(f"{where}: fails, as sanitized.txt expects ({expected[1]}):\n{summary(checked.faults)}")
            return True
        print(f"{where}: sanitized.txt expects a fault that shows\n  {expected[1]}\nbut found", report or "none")
        return False
    if checked.faults:
        print(f"{where}:\n{summary(checked.faults)}")
        return False
    print(f"{where}: the watched copy does what the program does")
    return True


def libcxx_missing(clang, flags=SANITIZERS):
    """Why libc++ cannot be used here with `flags` (the sanitizers), or None."""
    with tempfile.TemporaryDirectory() as scratch:
        probe = pathlib.Path(scratch) / "probe.cpp"
        probe.write_text("#include <iostream>\nint main() { std::cout << 1; }\n")
        result = run([clang, "-std=c++20", *LIBRARIES["libc++"], *flags, probe, "-o", probe.with_suffix("")],
                     BUILD_DEADLINE)
        if result.returncode != 0:
            return f"{clang} cannot build with libc++ (Debian: libc++-14-dev, libc++abi-14-dev)"
    return None


def skipped(why, require, title=None):
    """Says `why` a check cannot run: with --require (`require`), as its
    failure; else as a skip, with a note where SKIP_NOTE says for the list
    of what was skipped that ends ctest's run, under `title`, by default
    the note's own name (the test's)."""
    print(why if require else f"skipped: {why}")
    note = os.environ.get("SKIP_NOTE")
    if note and not require:
        pathlib.Path(note).parent.mkdir(parents=True, exist_ok=True)
        pathlib.Path(note).write_text(f"{title or pathlib.Path(note).name}\n{why}\n")


def main(program, clang, *flags):
    require = "--require" in flags
    flags = [f for f in flags if f != "--require"]
    good = True
    for library in LIBRARIES:
        if library == "libc++" and (why := libcxx_missing(clang)):
            skipped(why, require, f"{pathlib.Path(os.environ.get('SKIP_NOTE', '')).name} with libc++")
            good = good and not require
            continue
        good = judged(program, library, check(program, clang, library, flags)) and good
    return 0 if good else 1


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: sanitized.py PROGRAM CLANG [FLAG...] [--require]")
    sys.exit(main(*sys.argv[1:]))
