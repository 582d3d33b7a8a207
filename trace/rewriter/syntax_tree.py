# SPDX-License-Identifier: MIT
"""Runs clang on the source as the build compiles it, and reads the
syntax tree that it dumps as JSON."""
import json
import pathlib
import queue
import re
import shlex
import subprocess
import tempfile
import threading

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


# The kinds of a function's declaration, a member's or not.
FUNCTIONS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl"}
# What holds declarations where a function may be defined.
CONTEXTS = {"NamespaceDecl", "LinkageSpecDecl", "CXXRecordDecl", "FriendDecl"}
# The declarations of types whose values the record may show, and of
# names for types.
TYPES = {"CXXRecordDecl", "EnumDecl", "TypedefDecl", "TypeAliasDecl"}
# What holds the instances of a template, whose bodies the trace cannot mark.
TEMPLATES = {
    "FunctionTemplateDecl": "a function template",
    "ClassTemplateDecl": "a member function of a class template",
}


def body_of(node):
    """The body of the function `node`, as written, or None: a function
    that is only declared, or defaulted, has none."""
    if node.get("isImplicit") or node.get("explicitlyDefaulted"):
        return None
    return next((c for c in node.get("inner", []) if c.get("kind", "").endswith("Stmt")), None)


def runs(node):
    """Whether a function may run: it is used, or called through a table of
    virtual functions."""
    return bool(node.get("isUsed") or node.get("virtual")) or node.get("name") == "main"


def instance_runs(node):
    """Whether an instance of the template `node` may run: a function made
    from it, or a member function of a class made from it."""
    for child in node.get("inner", []):
        kind = child.get("kind")
        if kind in FUNCTIONS and runs(child) and body_of(child) is not None:
            return True
        if kind in CONTEXTS or kind in TEMPLATES or kind == "ClassTemplateSpecializationDecl":
            if instance_runs(child):
                return True
    return False


def lambda_in(node):
    """Where the first lambda in `node` is, or None."""
    if node.get("kind") == "LambdaExpr":
        return located(node.get("range", {}).get("begin", {}), "offset")
    for child in node.get("inner", []):
        if isinstance(child, dict) and (at := lambda_in(child)) is not None:
            return at
    return None


class Definitions:
    """The functions that the source defines, wherever a function may be:
    at the top, in a namespace or an extern block, in a class or out of it;
    and what of the source the trace must refuse before it reads a body."""

    def __init__(self, text):
        self.text = text  # the source's bytes
        self.functions = []  # the definitions with a body written in the source, in its order
        self.main = []  # main's definition
        self.first = {}  # a function declaration's id: the id of the first one of its function
        self.kinds = {}  # a function declaration's id: its kind
        self.refusals = []  # (offset, what): what may run, and that the trace cannot watch
        self.defined = set()  # the first declarations' ids of the functions defined
        self.classes = set()  # the names of the classes that the source defines
        self.types = []  # (scope, node): the structs, enums and aliases declared at the top, in a namespace or in a struct
        self.bit_fields = set()  # the ids of the bit-fields that the source declares

    def declared(self, node, top):
        """Notes the function declaration `node`; `top` is whether it is
        at the top, or in a namespace or an extern block."""
        first = self.first.get(node.get("previousDecl"), node.get("previousDecl")) or node["id"]
        self.first[node["id"]] = first
        self.kinds[node["id"]] = node["kind"]
        body = body_of(node)
        if body is None:
            return
        if "offset" not in body.get("range", {}).get("begin", {}):
            if runs(node):
                self.refusals.append((located(node["loc"], "offset"), "a function defined by a macro"))
            return
        if self.immediate(node):
            return  # it runs as the program is compiled, never as it runs
        self.functions.append(node)
        self.defined.add(first)
        if top and node["kind"] == "FunctionDecl" and node.get("name") == "main":
            self.main.append(node)

    def immediate(self, node):
        """Whether `node` is declared consteval, which clang's dump does not
        say apart from constexpr: the word is before its name."""
        if not node.get("constexpr"):
            return False
        begin, name = located(node["range"]["begin"], "offset"), located(node["loc"], "offset")
        return begin is not None and name is not None and re.search(rb"\bconsteval\b", self.text[begin:name]) is not None

    def template(self, node):
        if instance_runs(node):
            self.refusals.append((located(node["loc"], "offset"), TEMPLATES[node["kind"]]))

    def kind_of(self, id):
        """The kind of the source's function declaration `id`, or None."""
        return self.kinds.get(id)

    def watched(self, id):
        """Whether the function whose declaration is `id` is one of the
        source's, and so watched."""
        return id in self.first and self.first[id] in self.defined

    def refuse(self):
        """Refuses the first of the source's constructs that the trace
        cannot watch, if any."""
        if self.refusals:
            raise Refused(*min(self.refusals, key=lambda r: r[0] if r[0] is not None else -1))


# clang dumps the tree two spaces a level: the translation unit's
# declarations follow its "inner", each ends on a line of its own, and
# the next begins with its "id".
DECLARATIONS = b'\n  "inner": [\n'
DECLARATION_END = b"\n    }"
BETWEEN = b'\n    },\n    {\n      "id": '  # found faster than the end alone
LAST_END = b"\n    }\n  ]"
LOCATION = b'\n      "loc": '
LOCATION_END = b"\n      }"
FILE = b'"file": '
CHUNK = 1 << 22


class Reader:
    """Reads clang's dump of a translation unit as it comes, and keeps the
    declarations whose place is in the file `target`. The rest, most of the
    dump (what the source includes), is skipped unparsed but for the files
    that its locations name: a location names its file only where it
    differs from the one named before it, in the order of the dump."""

    def __init__(self, chunks, target, text):
        self.chunks, self.target = chunks, target
        self.buffer = bytearray()
        self.ended = False
        self.current = None  # the file that the last location named
        self.resolved = {}
        self.definitions = Definitions(text)

    def more(self):
        """Reads on; answers whether there was more."""
        chunk = b"" if self.ended else self.chunks.get()
        self.ended = not chunk
        self.buffer += chunk
        return not self.ended

    def drain(self):
        """Takes the rest of the dump, unread."""
        while not self.ended:
            self.ended = not self.chunks.get()

    def find(self, what, start=0):
        """Where `what` is in the buffer from `start`, reading as needed."""
        while True:
            at = self.buffer.find(what, start)
            if at >= 0:
                return at
            start = max(start, len(self.buffer) - len(what))
            if not self.more():
                raise ValueError("clang's dump ends early")

    def read(self):
        """The functions that the target defines."""
        while self.buffer.find(DECLARATIONS) < 0:
            if not self.more():  # a translation unit of no declarations
                return self.definitions
        del self.buffer[: self.buffer.find(DECLARATIONS) + len(DECLARATIONS)]
        while True:
            self.declaration()
            while len(self.buffer) < 2 and self.more():
                pass
            if self.buffer[:2] != b",\n":
                return self.definitions
            del self.buffer[:2]

    def declaration(self):
        """The declaration at the buffer's start: parsed if it is the
        target's, else skipped."""
        at = self.find(LOCATION)
        if self.buffer[:at].count(b"\n") != 2:  # "{", "id", "kind", then "loc"
            raise ValueError("clang's dump is not laid out as expected")
        at += len(LOCATION)
        if self.buffer[at : at + 2] == b"{}":
            self.follow({})
        else:
            self.follow(json.loads(self.buffer[at : self.find(LOCATION_END, at) + len(LOCATION_END)]))
        if self.in_target(self.current):
            end = self.find(DECLARATION_END, at) + len(DECLARATION_END)
            self.walk(json.loads(self.buffer[:end]))
            del self.buffer[:end]
            return
        while (end := self.buffer.find(BETWEEN, at)) < 0:
            # The last declaration ends where the dump does: that end may
            # be read already, and would go with the cut below.
            if (end := self.buffer.find(LAST_END, at)) >= 0:
                break
            # What was read goes, but for its last three lines: a location's
            # file and line are on two, what is between two declarations and
            # the end of the last on three, and the last line may be cut.
            cut = len(self.buffer)
            for _ in range(3):
                cut = self.buffer.rfind(b"\n", 0, max(cut, 0))
            if cut > 0:
                self.last_file(cut)
                del self.buffer[:cut]
            at = 0
            if not self.more():
                raise ValueError("clang's dump ends early")
        self.last_file(end)
        del self.buffer[: end + len(DECLARATION_END)]

    def last_file(self, end):
        """Follows the last location before `end` that names its file: its
        file's line is followed by its line's, which an include's is not."""
        while (at := self.buffer.rfind(FILE, 0, end)) >= 0:
            line_end = self.buffer.index(b"\n", at)
            if self.buffer[line_end + 1 : line_end + 64].lstrip().startswith(b'"line"'):
                self.current = json.loads(self.buffer[at + len(FILE) : line_end].rstrip(b","))
                return
            end = at

    def follow(self, value):
        """Follows the locations in `value`, in order."""
        if isinstance(value, dict):
            if "file" in value and ("offset" in value or "line" in value):
                self.current = value["file"]
            for child in value.values():
                self.follow(child)
        elif isinstance(value, list):
            for child in value:
                self.follow(child)

    def walk(self, node, top=True, scope=()):
        """Follows the locations of the declaration `node`, and notes the
        functions that it, or a context in it, defines, and the types.
        `top` is whether it is outside every class; `scope` holds the
        namespaces and classes around it, each a NamespaceDecl or a
        CXXRecordDecl."""
        self.follow(node.get("loc", {}))
        here, kind = self.current, node.get("kind")
        for key, value in node.items():
            if key == "inner" and kind in CONTEXTS:
                inner = scope + (node,) if kind in ("NamespaceDecl", "CXXRecordDecl") else scope
                for child in value:
                    self.walk(child, top and kind != "CXXRecordDecl", inner)
            elif key != "loc":
                self.follow(value)
        if not self.in_target(here):
            return
        if kind in TYPES and not node.get("isImplicit"):
            self.definitions.types.append((scope, node))
        if kind == "CXXRecordDecl" and node.get("name") and not node.get("isImplicit"):
            self.definitions.classes.add(node["name"])
            self.definitions.bit_fields.update(f["id"] for f in node.get("inner", [])
                                               if f.get("kind") == "FieldDecl" and f.get("isBitfield"))
        if kind in FUNCTIONS:
            self.definitions.declared(node, top)
        elif kind in TEMPLATES:
            self.definitions.template(node)
        elif kind not in CONTEXTS and (lambda_at := lambda_in(node)) is not None:
            # An initialiser outside every function: of a global, or a
            # member's default. A lambda in it would run unwatched.
            self.definitions.refusals.append((lambda_at, "a lambda"))

    def in_target(self, file):
        if file is None:
            return False
        if file not in self.resolved:
            self.resolved[file] = str(pathlib.Path(file).resolve()) == self.target
        return self.resolved[file]


def take(pipe, chunks):
    """Puts what `pipe` gives in `chunks`, and b"" at its end."""
    try:
        with pipe:
            while chunk := pipe.read(CHUNK):
                chunks.put(chunk)
    finally:
        chunks.put(b"")


def parse(command, directory, source, text):
    """The functions that `source`, whose bytes are `text`, defines, as
    clang parses it with `command` run in `directory`."""
    with tempfile.TemporaryFile() as diagnostics:
        clang = subprocess.Popen(
            [*command, "-fsyntax-only", "-Xclang", "-ast-dump=json", source],
            stdout=subprocess.PIPE,
            stderr=diagnostics,
            cwd=directory,
        )
        # A thread takes the dump as clang writes it, so that clang never
        # waits while the dump is read.
        chunks = queue.SimpleQueue()
        pump = threading.Thread(target=take, args=(clang.stdout, chunks))
        pump.start()
        reader = Reader(chunks, str(pathlib.Path(source).resolve()), text)
        try:
            definitions, failure = reader.read(), None
        except ValueError as error:  # as a dump after errors may be
            definitions, failure = None, error
        reader.drain()
        pump.join()
        if clang.wait() != 0:
            diagnostics.seek(0)
            raise NotParsed(diagnostics.read().decode(errors="replace"))
    if failure:
        raise failure
    return definitions
