# SPDX-License-Identifier: MIT
"""Runs clang on the source as the build compiles it, and reads the
syntax tree that it dumps as JSON."""
import json
import pathlib
import re
import shlex
import subprocess

from refused import Refused
from source import located


class NotParsed(Exception):
    """clang could not parse the source; `diagnostics` says why."""

    def __init__(self, diagnostics):
        super().__init__(diagnostics)
        self.diagnostics = diagnostics


def command_of(commands, copy):
    """The compiler and flags with which `commands`, a compile_commands.json,
    compiles `copy`, less the output, the input and the watched copy's own
    header; and the folder to run them in. None if it has none."""
    for entry in json.loads(pathlib.Path(commands).read_text()):
        if pathlib.Path(entry["directory"], entry["file"]).resolve() == pathlib.Path(copy).resolve():
            words = entry.get("arguments") or shlex.split(entry["command"])
            kept, skip = [], False
            for i, word in enumerate(words):
                if skip:
                    skip = False
                elif word in ("-o", "-include") and i + 1 < len(words):
                    skip = True
                elif word == "-c" or word == entry["file"]:
                    pass
                else:
                    kept.append(word)
            return kept, entry["directory"]
    return None


def parse(command, directory, source, name):
    """clang's syntax tree of the functions named `name` in `source`."""
    run = subprocess.run(
        [*command, "-fsyntax-only", "-Xclang", "-ast-dump=json", "-Xclang", f"-ast-dump-filter={name}", source],
        capture_output=True,
        cwd=directory,
    )
    if run.returncode != 0:
        raise NotParsed(run.stderr.decode(errors="replace"))
    dump = run.stdout.decode()
    decoder = json.JSONDecoder()
    at, found, current = 0, [], None

    # A location names its file only where it differs from the one named
    # before it, in the order of the dump.
    def follow(value):
        nonlocal current
        if isinstance(value, dict):
            if "file" in value and ("offset" in value or "line" in value):
                current = value["file"]
            for child in value.values():
                follow(child)
        elif isinstance(value, list):
            for child in value:
                follow(child)

    target = str(pathlib.Path(source).resolve())
    while at < len(dump):
        while at < len(dump) and dump[at].isspace():
            at += 1
        if at >= len(dump):
            break
        node, at = decoder.raw_decode(dump, at)
        follow(node.get("loc", {}))
        here = current
        follow({k: v for k, v in node.items() if k != "loc"})
        if node.get("kind") == "FunctionTemplateDecl" and node.get("name") == name:
            if here and str(pathlib.Path(here).resolve()) == target:
                raise Refused(located(node["loc"], "offset"), "a function template")
        if node.get("kind") == "FunctionDecl" and node.get("name") == name and here:
            if str(pathlib.Path(here).resolve()) == target and any(
                c.get("kind") == "CompoundStmt" for c in node.get("inner", [])
            ):
                found.append(node)
    return found


def defined(text):
    """The names that may be functions defined in `text`: words before a
    parenthesis outside any brace. clang decides which are."""
    text = re.sub(rb"//[^\n]*|/\*.*?\*/|\"(\\.|[^\"\\])*\"|'(\\.|[^'\\])*'", b" ", text, flags=re.S)
    names, depth = set(), 0
    for match in re.finditer(rb"[{}]|([A-Za-z_]\w*)\s*\(", text):
        if match.group(0) == b"{":
            depth += 1
        elif match.group(0) == b"}":
            depth -= 1
        elif depth == 0:
            names.add(match.group(1).decode())
    return names
