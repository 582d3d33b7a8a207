# SPDX-License-Identifier: MIT
"""The page's record of a program judged by a debugger: the program built
natively (-O0 -g) and run under gdb (debugger.py), and its web build run
under node with the page's own runtime and reader (record.mjs), on the
same answers; for each answer, the lines that ran, in order, where the
program waits, and the values of main's variables there must agree, and
so must the exit status at the end.

    python3 oracle.py PROGRAM SOURCE WASM PAGE [--require] --input=TEXT...

Each --input is the whole input of a run: the program's ORACLE_INPUTS in
its add_program() call (cmake/add_program.cmake). Without gdb, node or
the web build, the check is skipped (exit 77), saying why, and leaves a
note where SKIP_NOTE says; with --require, it fails instead.

What the two count differently, by convention:
- A step of the page at a line that has no code in the native line table
  (a case label, a declaration with no initialiser) is left out.
- A line that the debugger hits outside every step of the page (a
  function's braces, the start-up code) is left out; one inside a step
  that spans several lines counts as that step's first line.
- Each answer after the first begins where the last one waited: the page's
  step that resumes there, and the debugger's hits on that line before any
  other, are left out.
- Hits of one line in a row count once.
- A value that the page does not show (not set) is not compared.
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent


def collapsed(lines):
    return [line for i, line in enumerate(lines) if i == 0 or lines[i - 1] != line]


def compare(name, answers, page, debugger):
    """Differences between the page's accounts of `answers` and the
    debugger's, as lines of text."""
    sites = page[0]["sites"]
    code = set(debugger[0]["lines"])
    page, ended = page[1:-1], page[-1]["status"]
    debugger = debugger[1:]
    if len(page) != len(debugger):
        return [f"the page has {len(page)} accounts, the debugger {len(debugger)}"]
    problems = []
    if ended != debugger[-1]["status"]:
        problems.append(f"{name}, answers {answers!r}: the exit status is {ended} on the page, "
                        f"{debugger[-1]['status']} in the debugger")

    def first_line(line):
        holding = [s for s in sites if s[0] <= line <= s[1]]
        return min(holding, key=lambda s: s[1] - s[0])[0] if holding else None

    waited = None
    for k, (ours, theirs) in enumerate(zip(page, debugger)):
        where = f"{name}, answers {answers!r}, account {k}"
        steps = [s for s in ours["steps"] if s["kind"] != "resumed"]
        mine = collapsed([s["lines"][0] for s in steps if any(l in code for l in range(s["lines"][0], s["lines"][1] + 1))])
        hit = [first_line(line) for line in theirs["lines"]]
        hit = collapsed([line for line in hit if line is not None])
        while hit and hit[0] == waited:
            hit.pop(0)
        if mine != hit:
            problems.append(f"{where}: the page's lines {mine}, the debugger's {hit}")
        last = k == len(page) - 1
        if not last:
            for key in ("waits", "waitsInMain"):
                if ours[key] != theirs[key]:
                    problems.append(f"{where}: the page {key} {ours[key]}, the debugger {theirs[key]}")
            values = {v["name"]: v for v in ours["values"]}
            for variable, value in values.items():
                if not value["inScope"]:
                    if variable in theirs["values"]:
                        problems.append(f"{where}: {variable} is in scope for the debugger alone")
                elif variable not in theirs["values"]:
                    problems.append(f"{where}: {variable} is in scope for the page alone")
                elif value["state"] == "set" and value["text"] != theirs["values"][variable]:
                    problems.append(
                        f"{where}: {variable} is {value['text']} on the page, {theirs['values'][variable]} in the debugger"
                    )
            for variable in theirs["values"]:
                if variable not in values:
                    problems.append(f"{where}: the page does not know {variable}")
            waited = ours["waits"]
    return problems


def main(program, source, wasm, page, *options):
    require = "--require" in options
    runs = [option.removeprefix("--input=") for option in options if option.startswith("--input=")]
    unknown = [option for option in options if option != "--require" and not option.startswith("--input=")]
    if unknown or not runs:
        sys.exit(f"oracle.py: {'unknown options ' + ' '.join(unknown) if unknown else 'no --input'}")
    missing = [f"{tool} is not installed" for tool in ("gdb", "node", "g++") if shutil.which(tool) is None]
    if not (pathlib.Path(page) / "runtime.js").exists():
        missing.append(f"the web page ({page}) is not built (cmake --workflow --preset web)")
    elif not pathlib.Path(wasm).exists():
        missing.append(f"{wasm} is not built (cmake --workflow --preset web)")
    if missing:
        why = f"{'; '.join(missing)}: the page's record cannot be judged"
        print(why if require else f"skipped: {why}")
        # A note for the list of what was skipped, and why, that ends the run.
        note = os.environ.get("SKIP_NOTE")
        if note and not require:
            pathlib.Path(note).parent.mkdir(parents=True, exist_ok=True)
            pathlib.Path(note).write_text(f"oracle.{program}\n{why}\n")
        return 1 if require else 77
    problems = []
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        native = scratch / program
        subprocess.run(["g++", "-std=c++20", "-O0", "-g", "-no-pie", source, "-o", native], check=True, timeout=120)
        for answers in runs:
            given, fifo, out = scratch / "answers", scratch / "fifo", scratch / "debugger.json"
            given.write_bytes(answers.encode())
            fifo.unlink(missing_ok=True)
            os.mkfifo(fifo)
            environment = {**os.environ, "ORACLE_SOURCE": source, "ORACLE_INPUT": str(given), "ORACLE_FIFO": str(fifo),
                           "ORACLE_OUT": str(out)}
            subprocess.run(["gdb", "-batch", "-nx", "-x", HERE / "debugger.py", "--args", native], env=environment,
                           capture_output=True, timeout=120, check=True)
            debugger = [json.loads(line) for line in out.read_text().splitlines()]
            recorded = subprocess.run(["node", HERE / "record.mjs", page, wasm, given], capture_output=True, timeout=120,
                                      check=True)
            ours = [json.loads(line) for line in recorded.stdout.decode().splitlines()]
            problems += compare(program, answers, ours, debugger)
    for problem in problems:
        print(problem)
    print(f"{program}: {len(runs)} runs, {len(problems)} differences from the debugger")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit("usage: oracle.py PROGRAM SOURCE WASM PAGE [--require] --input=TEXT...")
    sys.exit(main(*sys.argv[1:]))
