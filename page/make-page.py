#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Makes the web page of a teacher's own C++ programs, in one command.

    page/make-page.py [-o DIR] [--title TEXT] [--serve [--port N]]
                      SOURCE... [--pair SOURCE SOURCE]...

Each SOURCE is a program of its own, named after its file (sum.cpp is
sum), which the page shows as it shows the project's programs: its source
beside its run in a terminal, what ran for each answer and its steps, the
values, links to a run, print and ?embed. The page holds these programs
alone, in the order given. The two sources after --pair are shown side by
side too, the lines in which they differ marked, an answer typed once
going to both: two versions of one program. The list of programs says
what each does with the first line of the comment that opens its source
(a licence's SPDX line left out), or else with its file's name.

DIR, build/own-page in the project's folder unless named, gets:

    DIR/page/      the page's folder: open its index.html from the disk,
                   or serve it with any static server
    DIR/page.zip   the same folder, zipped
    DIR/build/     the build, which the next run takes up

--serve then serves the folder on http://127.0.0.1:8000/ (another port
with --port; 0 lets the system choose) until Ctrl-C.

A program that the tracer refuses gets the tracer's message alone,
FILE:LINE: <what> is not supported by the trace, and the exit status 1.
Any other failure is said as "make-page: <message>", with the status 1
for a program that does not build or a build that fails, 2 for wrong
arguments, and 3 for a tool that the page's build needs and this machine
lacks (bash .ci/install-extras installs them all).
"""
import functools
import http.server
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import zipfile

ME = "make-page"
ROOT = pathlib.Path(__file__).resolve().parent.parent
USAGE = "usage: page/make-page.py [-o DIR] [--title TEXT] [--serve [--port N]] SOURCE... [--pair SOURCE SOURCE]..."
SUFFIXES = (".cpp", ".cc", ".cxx")
# A program's name is a part of the page's addresses, file names and
# element names, and a target of its build.
NAME = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_-]*")
# The names that the page's build keeps for itself: CMake's and Ninja's
# own targets, the project's, and the folders and files of the build and
# of the page (disk/page.js). Compared in lower case, as a folder on a
# USB stick or on Windows compares them.
TAKEN = {
    "all", "clean", "help", "install", "test", "package", "package_source", "edit_cache", "rebuild_cache",
    "depend", "preinstall", "list_install_components", "all_build", "zero_check", "run_tests",
    "warnings", "hardening", "page", "test_modules", "packaging", "watched", "cmakefiles", "testing",
}
# The tool checks of the web build, whose failures say that this machine
# lacks a tool.
TOOL_CHECKS = {"wasm32-wasi.cmake", "web-tools.cmake"}
# ninja's line for each step that it starts.
STEP = re.compile(r"\[\d+/\d+\] ")
# The tracer's refusal, and the one of its runtime, which a compiler's
# static assertion says at the line that the note in the source names.
REFUSED = re.compile(r"(?P<file>.+):(?P<line>\d+): (?P<what>.+ is not supported by the trace)")
ASSERTED = re.compile(r'error: static_assert failed .*"(?P<what>[^"]+ is not supported by the trace)"')
NOTE = re.compile(r"(?P<file>.+?):(?P<line>\d+):\d+: note: ")


class Failure(Exception):
    """What ends the command: its message, said on standard error, and its
    exit status."""

    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


def fail(status, message):
    raise Failure(status, f"{ME}: {message}")


def listed(words):
    """`words` as a sentence lists them: "a", "a and b", "a, b and c"."""
    return words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]


def arguments(argv):
    """The options, and the sources in their order, with the pairs as
    indexes into them."""
    options = {"output": None, "title": "", "serve": False, "port": 8000}
    sources, pairs = [], []
    words = []
    for word in argv:  # --option=value is --option value
        if word.startswith("--") and "=" in word:
            words += word.split("=", 1)
        else:
            words.append(word)
    i = 0

    def value(option):
        nonlocal i
        if i + 1 >= len(words):
            fail(2, f"{option} needs a value\n{USAGE}")
        i += 1
        return words[i]

    only_sources = False
    while i < len(words):
        word = words[i]
        if only_sources or word == "-" or not word.startswith("-"):
            sources.append(word)
        elif word == "--":
            only_sources = True
        elif word in ("-h", "--help"):
            print(__doc__.strip())
            sys.exit(0)
        elif word in ("-o", "--output"):
            options["output"] = value(word)
        elif word == "--title":
            options["title"] = value(word)
        elif word == "--serve":
            options["serve"] = True
        elif word == "--port":
            port = value(word)
            if not port.isdigit() or int(port) > 65535:
                fail(2, f"--port takes a port number, from 0 to 65535, not {port}")
            options["port"] = int(port)
        elif word == "--pair":
            two = words[i + 1 : i + 3]
            if len(two) < 2 or any(w.startswith("-") for w in two):
                fail(2, f"--pair takes two sources, the two versions to show side by side\n{USAGE}")
            pairs.append((len(sources), len(sources) + 1))
            sources += two
            i += 2
        else:
            fail(2, f"there is no option {word}\n{USAGE}")
        i += 1
    if not sources:
        fail(2, f"no source given: name the C++ source of each program\n{USAGE}")
    return options, sources, pairs


def description(text, file):
    """What a program does, for the page's list: the first line of the
    comment that opens its source, a licence's SPDX line left out; else
    `file`, its file's name."""
    in_block = False
    for line in text.splitlines():
        words = line.strip()
        if in_block:
            end = words.find("*/")
            in_block = end < 0
            part = (words if end < 0 else words[:end]).lstrip("*").strip()
        elif not words:
            continue
        elif words.startswith("//"):
            part = words.lstrip("/!").strip()
        elif words.startswith("/*"):
            rest = words[2:].lstrip("*!")
            end = rest.find("*/")
            in_block = end < 0
            part = (rest if end < 0 else rest[:end]).strip()
        else:
            break
        if part and not part.startswith("SPDX-License-Identifier:"):
            return part
    return file


def programs_of(sources, pairs):
    """Each program: its name, its source as given and in full, what it
    does, and the other of its pair, if it has one. Refuses a source that
    is missing, is no C++ or no UTF-8 text, or whose name the page cannot
    take."""
    programs, by_file, by_name = [], {}, {}
    for given in sources:
        path = pathlib.Path(given)
        if path.suffix not in SUFFIXES:
            fail(2, f"{given} is not a C++ source: its name ends in none of {listed(list(SUFFIXES))}")
        if not path.is_file():
            fail(2, f"{given}: there is no such file")
        full = os.path.abspath(given)
        if any(c in full for c in ";\n\r"):
            fail(2, f"{given}: a source's path may not hold a semicolon or a line end")
        if path.resolve() in by_file:
            fail(2, f"{given} is given twice")
        by_file[path.resolve()] = given
        name = path.stem
        if not NAME.fullmatch(name):
            fail(2, f"{given}: a program is named after its file, and a name holds letters of a to z and A to Z, "
                    f"digits, _ and -, and begins with no -: rename the file")
        if name.lower() in TAKEN:
            fail(2, f"{given}: the page's build keeps the name {name} for itself: rename the file")
        other = by_name.get(name.lower())
        if other and other["name"] == name:
            fail(2, f"{other['given']} and {given} would both be the program {name}: a program is named after "
                    f"its file, so rename one of them")
        if other:
            fail(2, f"{other['given']} and {given} would be the programs {other['name']} and {name}, whose names "
                    f"differ in case alone, as a folder on a USB stick or on Windows cannot tell them apart: "
                    f"rename one of them")
        try:
            text = path.read_text(encoding="utf-8")
        except UnicodeDecodeError:
            fail(2, f"{given} is not UTF-8 text, as the page shows a source: save it as UTF-8")
        program = {"given": given, "name": name, "source": full, "description": description(text, path.name),
                   "pair": ""}
        programs.append(program)
        by_name[name.lower()] = program
    for a, b in pairs:
        programs[a]["pair"], programs[b]["pair"] = programs[b]["name"], programs[a]["name"]
    return programs


def folder_of(output):
    """The folder that gets the page and its build, once sure that it is
    the command's to fill: new, empty, or made by it before, and outside
    the project's sources."""
    folder = pathlib.Path(output).absolute() if output else ROOT / "build" / "own-page"
    shown = output or str(folder)
    try:
        inside = folder.resolve().relative_to(ROOT)
    except ValueError:
        inside = None
    if inside is not None and (not inside.parts or not inside.parts[0].startswith("build")):
        fail(2, f"{shown} is in the project's sources, which stay as they are: name a folder outside them, "
                f"or in build/")
    if folder.exists() and not folder.is_dir():
        fail(2, f"{shown} is a file, not a folder")
    if folder.is_dir() and any(folder.iterdir()) and not (folder / "build" / "programs.json").is_file():
        fail(2, f"{shown} holds files that {ME} did not make: name a new or an empty folder")
    return folder


def run(command):
    """Runs `command` in the project's folder: its status and all it said."""
    try:
        done = subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                              errors="replace", stdin=subprocess.DEVNULL)
    except FileNotFoundError:
        fail(3, f"{command[0]} is not installed (Debian: {command[0]})")
    return done.returncode, done.stdout


def configuring_failed(said):
    """Fails with what CMake's error said: a message of the web build's
    tool checks says that this machine lacks a tool."""
    found = re.search(r"^CMake Error at (?P<file>.+?):\d+ \(message\):\n(?P<text>(?:  .*\n?)+)", said, re.M)
    if found:
        text = " ".join(found["text"].split())
        fail(3 if pathlib.Path(found["file"]).name in TOOL_CHECKS else 1, text)
    found = re.search(r"^CMake Error: (?P<text>.*)$", said, re.M)
    if found:
        fail(3 if "unable to find a build program" in found["text"] else 1, found["text"])
    fail(1, f"the page's build could not be configured:\n{said.rstrip()}")


def failed_steps(said):
    """The steps that failed, in ninja's output: the files that each was to
    make, and what it said, less its command."""
    steps, step, command = [], None, False
    for line in said.splitlines():
        if line.startswith("FAILED: "):
            step = {"outputs": line[len("FAILED: "):], "said": []}
            steps.append(step)
            command = True
        elif STEP.match(line) or line.startswith("ninja: "):
            step = None
        elif step is not None:
            if command:
                command = False
            else:
                step["said"].append(line)
    return steps


def refusals_in(step, by_source):
    """The refusals that a failed step said, each as the program refused,
    the line, and what is not supported."""
    refusals = []
    for i, line in enumerate(step["said"]):
        found = REFUSED.fullmatch(line)
        if found and found["file"] in by_source:
            refusals.append((by_source[found["file"]], found["line"], found["what"]))
        found = ASSERTED.search(line)
        if found:
            for note in step["said"][i + 1 :]:
                at = NOTE.match(note)
                if at and at["file"] in by_source:
                    refusals.append((by_source[at["file"]], at["line"], found["what"]))
                    break
    return refusals


def program_of(step, programs):
    """The program that a failed step was building: its copy with the
    tracer's markers, an object of it, or its WebAssembly; or None."""
    for p in programs:
        if re.search(rf"(^|[ /]){re.escape(p['name'])}(\.cpp|\.dir/|\.wasm)( |$)", step["outputs"]):
            return p
    return None


def programs_failed(said, programs):
    """Fails with what the programs' build said: each refusal as the
    tracer says it, of the source as given, in the order of the sources;
    for each other program that did not build, what the tracer or the
    compiler said of it."""
    by_source = {p["source"]: p for p in programs}

    def as_given(text):
        for p in sorted(programs, key=lambda p: -len(p["source"])):
            text = text.replace(p["source"], p["given"])
        return text

    refusals, others = [], []
    for step in failed_steps(said):
        refused = refusals_in(step, by_source)
        refusals += refused
        if refused:
            continue
        lines = [line for line in step["said"] if not line.startswith("watch.py: clang could not parse ")]
        if len(lines) == 1 and lines[0].startswith("watch.py: "):  # the tracer's own word: no main, say
            others.append(f"{ME}: {as_given(lines[0][len('watch.py: '):])}")
            continue
        program = program_of(step, programs)
        if program is None:
            what = "the programs do not build"
        else:
            what = f"{program['given']} does not {'link' if '.wasm' in step['outputs'] else 'compile'}"
        others.append(f"{ME}: {what}:\n" + as_given("\n".join(lines)).rstrip())
    if not refusals and not others:
        others.append(f"{ME}: the programs do not build:\n{as_given(said).rstrip()}")
    refusals.sort(key=lambda refusal: programs.index(refusal[0]))
    said = [f"{p['given']}:{line}: {what}" for p, line, what in refusals]
    raise Failure(1, "\n".join(said + others))


def zipped(folder, zip_file):
    """Zips `folder` into `zip_file`, which unpacks into a folder of the
    same name."""
    with zipfile.ZipFile(zip_file, "w", zipfile.ZIP_DEFLATED) as z:
        for file in sorted(folder.rglob("*")):
            z.write(file, pathlib.Path(folder.name) / file.relative_to(folder))


def build(folder, options, programs):
    """Configures, builds and installs the page into folder/page, and zips
    it into folder/page.zip; each replaced once its new one is whole."""
    tree = folder / "build"
    tree.mkdir(parents=True, exist_ok=True)
    listing = tree / "programs.json"
    listing.write_text(json.dumps({
        "title": options["title"],
        "programs": [{k: p[k] for k in ("name", "source", "description", "pair")} for p in programs],
    }, indent=1) + "\n", encoding="utf-8")
    # The page's folder in the build holds what earlier lists made too: it
    # is made anew, as configuring writes some of its files.
    shutil.rmtree(tree / "page" / "site", ignore_errors=True)
    status, said = run(["cmake", "--preset", "web", "-B", str(tree), f"-DOWN_PAGE={listing}"])
    if status:
        configuring_failed(said)
    # The programs first, each as far as it goes: what the tracer or the
    # compiler says of them comes before anything else is built.
    status, said = run(["cmake", "--build", str(tree), "--target", *[p["name"] for p in programs], "--", "-k", "0"])
    if status:
        programs_failed(said, programs)
    status, said = run(["cmake", "--build", str(tree)])
    if status:
        fail(1, f"the page's build failed:\n{said.rstrip()}")
    page, new = folder / "page", folder / "page.new"
    shutil.rmtree(new, ignore_errors=True)
    status, said = run(["cmake", "--install", str(tree), "--prefix", str(new)])
    if status:
        fail(1, f"the page could not be installed:\n{said.rstrip()}")
    shutil.rmtree(page, ignore_errors=True)
    new.rename(page)
    zipped(page, folder / "page.zip.new")
    os.replace(folder / "page.zip.new", folder / "page.zip")
    return page, folder / "page.zip"


def told(page, zip_file, programs):
    """What was made, and how to open it."""
    names = [p["name"] for p in programs]
    lines = [f"The page of {listed(names)}:",
             f"  the folder  {page}",
             f"  the zip     {zip_file} (it unpacks into the folder {page.name})",
             f"Open {page / 'index.html'} in a browser, from the disk, or serve the folder:",
             f"  python3 -m http.server --bind 127.0.0.1 8000 --directory {shlex.quote(str(page))}",
             "and open http://127.0.0.1:8000/, which --serve does as well.",
             f"A program opens at index.html?program={names[0]}."]
    for p in programs:
        if p["pair"] and names.index(p["name"]) < names.index(p["pair"]):
            lines.append(f"{p['name']} and {p['pair']} side by side: index.html?program={p['name']}&with={p['pair']}")
    print("\n".join(lines), flush=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the page's folder, with no line for each request."""

    def log_message(self, format, *args):
        pass


def serve(page, port):
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(QuietHandler, directory=str(page)))
    except OSError as e:
        fail(1, f"the page cannot be served on 127.0.0.1:{port}: {e.strerror}: choose another port with --port")
    with server:
        print(f"Serving the page at http://127.0.0.1:{server.server_address[1]}/ until Ctrl-C", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


def main(argv):
    options, sources, pairs = arguments(argv)
    programs = programs_of(sources, pairs)
    folder = folder_of(options["output"])
    # A terminal sees that the command works; the line goes once it is done.
    busy = sys.stderr.isatty()
    if busy:
        sys.stderr.write(f"{ME}: building the page of {listed([p['name'] for p in programs])}...")
        sys.stderr.flush()
    try:
        page, zip_file = build(folder, options, programs)
    finally:
        if busy:
            sys.stderr.write("\r\x1b[K")
    told(page, zip_file, programs)
    if options["serve"]:
        serve(page, options["port"])


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except Failure as failure:
        print(failure.message, file=sys.stderr)
        sys.exit(failure.status)
