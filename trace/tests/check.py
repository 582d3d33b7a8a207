# SPDX-License-Identifier: MIT
"""Checks the tracer (rewriter/watch.py) on one small program of
cases/, as a regression test: its watched copy, and the record of its
steps, against those expected beside it.

    python3 check.py NAME CLANG [FLAG...] [--update] [--require]

With cases/NAME.cpp, the program, and beside it:

- NAME.watched: the watched copy that the tracer must write;
- NAME.steps: the record that the copy, built with CLANG and the FLAGs and
  run on NAME.input (or on no input), must write (watch.hpp's WATCH_NATIVE
  form), with an answer's steps limited to STEP_LIMIT and its nested
  conditions to EVALUATION_LIMIT; the copy must also write what the
  program writes, and end as it ends;
- or NAME.refused: the message with which the tracer, or else the
  compiler, must refuse the program.

A FLAG -stdlib=... chooses the C++ library for the tracer and both builds
too: what is expected is the same with either library. Without libc++,
the check with it is skipped, saying why, and leaves a note where
SKIP_NOTE says; with --require, it fails instead.

--update writes what the tracer and the copy gave as the expected files.
The check runs in this folder: the files name the program as cases/NAME.cpp.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

# The tests run from the source tree, which they leave as it was.
sys.dont_write_bytecode = True

from sanitized import libcxx_missing, skipped  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
# The steps that an answer's record keeps, and the conditions nested in
# others' evaluation whose outcomes join the steps where they began (a
# recursion in a condition), lowered so that a case reaches each limit in a
# few lines.
STEP_LIMIT = 40
EVALUATION_LIMIT = 4
REWRITER = HERE.parent / "rewriter"
RUNTIME = HERE.parent / "runtime"


def run(command, **options):
    return subprocess.run(command, cwd=HERE, capture_output=True, timeout=60, **options)


def same(what, expected_file, got, update):
    """Whether `got` is what `expected_file` holds; says where they differ."""
    if update:
        expected_file.write_bytes(got)
        return True
    expected = expected_file.read_bytes() if expected_file.exists() else b""
    if expected == got:
        return True
    print(f"{what} differs from {expected_file.name}:")
    import difflib

    for line in difflib.unified_diff(
        expected.decode(errors="replace").splitlines(), got.decode(errors="replace").splitlines(), "expected", "got", lineterm=""
    ):
        print(line)
    return False


def main(name, clang, *flags):
    update, require = "--update" in flags, "--require" in flags
    flags = [f for f in flags if f not in ("--update", "--require")]
    library = [f for f in flags if f.startswith("-stdlib=")]
    if "-stdlib=libc++" in library and (why := libcxx_missing(clang, [])):
        skipped(why, require)
        return 1 if require else 0
    case = HERE / "cases" / name
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        copy, header = scratch / f"{name}.cpp", scratch / f"{name}.hpp"
        traced = run(
            [sys.executable, REWRITER / "watch.py", f"cases/{name}.cpp", copy, header, scratch / f"{name}.json", clang, "-std=c++20", *library]
        )
        refused = case.with_suffix(".refused")
        if refused.exists() and traced.returncode != 0:
            message = refused.read_text().strip()
            if message not in traced.stderr.decode():
                print(f"the tracer did not refuse with\n  {message}\nbut with\n{traced.stderr.decode()}")
                return 1
            return 0
        if traced.returncode != 0:
            print(f"the tracer failed:\n{traced.stderr.decode()}")
            return 1
        if not refused.exists() and not same("the watched copy", case.with_suffix(".watched"), copy.read_bytes(), update):
            return 1
        built = run(
            [clang, "-std=c++20", *flags, "-DWATCH_NATIVE", f"-DWATCH_STEP_LIMIT={STEP_LIMIT}",
             f"-DWATCH_EVALUATION_LIMIT={EVALUATION_LIMIT}", f"-I{RUNTIME}", "-include", header,
             copy, "-o", scratch / "watched"]
        )
        if refused.exists():
            message = refused.read_text().strip()
            if built.returncode == 0 or message not in built.stderr.decode():
                print(f"the compiler did not refuse the copy with\n  {message}\nbut said\n{built.stderr.decode()}")
                return 1
            return 0
        if built.returncode != 0 or built.stderr:
            print(f"the watched copy did not build without a warning:\n{built.stderr.decode()}")
            return 1
        original = run([clang, "-std=c++20", *library, f"cases/{name}.cpp", "-o", scratch / "original"])
        if original.returncode != 0:
            print(f"the program did not build:\n{original.stderr.decode()}")
            return 1
        given = case.with_suffix(".input")
        answers = given.read_bytes() if given.exists() else b""
        record = scratch / "record"
        watched = run([scratch / "watched"], input=answers, env={**os.environ, "WATCH_RECORD": str(record)})
        plain = run([scratch / "original"], input=answers)
        for stream in ("stdout", "stderr", "returncode"):
            if getattr(watched, stream) != getattr(plain, stream):
                print(f"the watched copy's {stream} is {getattr(watched, stream)!r}; the program's, {getattr(plain, stream)!r}")
                return 1
        return 0 if same("the record", case.with_suffix(".steps"), record.read_bytes(), update) else 1


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: check.py NAME CLANG [FLAG...] [--update]")
    sys.exit(main(*sys.argv[1:]))
