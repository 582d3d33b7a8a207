# SPDX-License-Identifier: MIT
"""What the oracle (oracle.py) needs to know of a source's statements, from
clang's syntax tree of it: the lines that hold a function's brace and no
statement, and each condition's lines, where the debugger's hits tell its
outcome (which way execution went).

A condition is an `if`, a `while`, a `for` with a condition, a range
`for`, a `do ... while` or a `switch`. Its head is its lines up to the end
of what it tests (a `for`'s parts, a range `for`'s variable and range); its
branch, the lines of the statements that its outcome true (or a case)
runs: an `if`'s first branch, a loop's body, a switch's body. Both are
spans of lines, [first, last]; a braced branch's are those of its
statements, without its braces.

    python3 structure.py SOURCE [CLANG]

prints what it finds in SOURCE, and which conditions oracle.py judges.
"""
import bisect
import pathlib
import queue
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "rewriter"))
import syntax_tree  # noqa: E402 (the rewriter's reader of clang's dump)

FUNCTIONS = {"FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl"}
CONDITIONS = {"IfStmt", "WhileStmt", "ForStmt", "CXXForRangeStmt", "DoStmt", "SwitchStmt"}


class Condition:
    def __init__(self, kind, line, head, branch, range_for=False):
        self.kind = kind  # "if", "loop" or "switch"
        self.line = line  # the first line of what it tests
        self.head, self.branch = head, branch
        self.range_for = range_for  # whether it is a range-for, whose head makes its range first

    def __repr__(self):
        return f"{self.kind} at {self.line}, head {self.head}, branch {self.branch}"


class Declarations(syntax_tree.Reader):
    """The reader of clang's dump that keeps each of the source's own
    declarations whole."""

    def __init__(self, chunks, target):
        super().__init__(chunks, target, pathlib.Path(target).read_bytes())
        self.kept, self.depth = [], 0

    def walk(self, node, *where):
        self.depth += 1
        super().walk(node, *where)
        self.depth -= 1
        if self.depth == 0:
            self.kept.append(node)


def declarations(source, clang):
    """The declarations of `source`, as `clang` parses it with C++20."""
    with tempfile.TemporaryFile() as diagnostics:
        parser = subprocess.Popen([clang, "-std=c++20", "-fsyntax-only", "-Xclang", "-ast-dump=json", source],
                                  stdout=subprocess.PIPE, stderr=diagnostics)
        chunks = queue.SimpleQueue()
        pump = threading.Thread(target=syntax_tree.take, args=(parser.stdout, chunks))
        pump.start()
        reader = Declarations(chunks, str(pathlib.Path(source).resolve()))
        reader.read()
        reader.drain()
        pump.join()
        if parser.wait() != 0:
            diagnostics.seek(0)
            sys.exit(f"structure.py: clang could not parse {source}:\n{diagnostics.read().decode(errors='replace')}")
    return reader.kept


class Structure:
    def __init__(self, source, clang):
        data = pathlib.Path(source).read_bytes()
        self.starts = [0] + [i + 1 for i, byte in enumerate(data) if byte == 0x0A]
        self.bodies = {}  # a function body's first offset: its brace lines
        self.statement_lines = set()  # where a statement inside a function begins or ends
        self.closings = set()  # the lines of a block's closing brace inside a function
        self.conditions = []
        for node in declarations(source, clang):
            self.visit(node, False)
        # The lines of a function's braces that hold no statement: its
        # opening, and its closing with what leaving it runs; and a block's
        # closing brace, where its locals and a loop's temporaries end.
        self.braces = ({line for opening, closing in self.bodies.values() for line in (*opening, closing)}
                       | self.closings) - self.statement_lines

    def line(self, location):
        location = location.get("expansionLoc", location)
        return bisect.bisect_right(self.starts, location["offset"]) if "offset" in location else None

    def span(self, node):
        return self.line(node["range"]["begin"]), self.line(node["range"]["end"])

    def statements(self, node):
        """The span of the statements of a branch, without its braces; None
        for an empty block."""
        if node.get("kind") != "CompoundStmt":
            return self.span(node)
        inner = node.get("inner", [])
        return (self.span(inner[0])[0], self.span(inner[-1])[1]) if inner else None

    def visit(self, node, in_body):
        if not isinstance(node, dict) or not node.get("kind"):
            return
        kind, inner = node["kind"], node.get("inner", [])
        body = None
        if kind in FUNCTIONS or kind == "LambdaExpr":
            body = next((c for c in reversed(inner) if c.get("kind") == "CompoundStmt"), None)
            if body is not None:
                # From the function's first line: the line table may put
                # its entry at the line that names it (a member's does).
                first, last = self.span(node)[0], self.span(body)[1]
                self.bodies[body["range"]["begin"].get("offset")] = range(first, self.span(body)[0] + 1), last
        if in_body and kind == "CompoundStmt" and "range" in node:
            self.closings.add(self.span(node)[1])
        if in_body and kind != "CompoundStmt" and "range" in node:
            begin, end = self.span(node)
            # A statement that ends with a block ends at its closing brace,
            # which is the block's.
            ends_in_block = inner and inner[-1].get("kind") == "CompoundStmt" and self.span(inner[-1])[1] == end
            self.statement_lines.update(line for line in (begin, None if ends_in_block else end) if line is not None)
        if kind in CONDITIONS and in_body:
            self.condition(node, kind, inner)
        for child in inner:
            self.visit(child, in_body or child is body)

    def condition(self, node, kind, inner):
        first = self.line(node["range"]["begin"])
        if kind == "ForStmt":
            init, _, tested, step, body = inner
            if not tested.get("kind"):  # for (;;) tests nothing
                return
            head_end = max(self.span(part)[1] for part in (init, tested, step) if part.get("kind"))
            line = self.span(tested)[0]
        elif kind == "CXXForRangeStmt":
            body = inner[-1]
            head_end = max(self.span(inner[1])[1], self.span(inner[6])[1])
            line = first
        elif kind == "DoStmt":
            body, tested = inner
            line = self.span(tested)[0]
            first, head_end = line, self.span(tested)[1]
        else:
            if kind == "IfStmt" and node.get("hasElse"):
                tested, body = inner[-3], inner[-2]
            else:
                tested, body = inner[-2], inner[-1]
            line, head_end = self.span(tested)[0], self.span(tested)[1]
        self.conditions.append(Condition({"IfStmt": "if", "SwitchStmt": "switch"}.get(kind, "loop"), line,
                                         (first, head_end), self.statements(body), kind == "CXXForRangeStmt"))

    def judged(self):
        """The conditions whose outcome the lines that run after them tell:
        each one's branch has lines of its own, none of its head's, and no
        other condition's head shares a line with its head."""
        def overlap(a, b):
            return a[0] <= b[1] and b[0] <= a[1]

        return [c for c in self.conditions
                if c.branch is not None and not overlap(c.head, c.branch)
                and not any(o is not c and overlap(o.head, c.head) for o in self.conditions)]


if __name__ == "__main__":
    found = Structure(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "clang++")
    print("braces", sorted(found.braces))
    for c in found.conditions:
        print(c, "judged" if c in found.judged() else "not judged")
