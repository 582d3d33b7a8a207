# SPDX-License-Identifier: MIT
"""Writes a copy of a program's source that the web page can watch run: the
same source, every line where it was, with markers that record which lines
run and the values that `main`'s local variables are given.

    python3 watch.py SOURCE COPY HEADER DESCRIPTION COMPILER [FLAG...]

clang (COMPILER, with the FLAGs that the program is built with) parses
SOURCE; its JSON syntax tree says where each statement, condition and label
of `main` begins and ends, and where `main` writes its variables. The copy
gets, all on the lines they concern:

- a marker before each statement: watch::line(N);
- one in each condition of an if, while, for, switch and ?:, and in each
  operand of && and ||, which records its line when it is evaluated:
  (watch::line(N), condition);
- one at each case and default label;
- after each declaration, the value that each variable was given:
  watch::set(I, name), or watch::declare(I, name) for one given none;
- around each assignment to a variable, and each extraction into one,
  what that wrote: watch::after(expression, I, name) and its kin
  (watch.hpp).

HEADER is written for the copy to include before its first line (the
compiler's -include): the number of lines and of variables, and watch.hpp.
DESCRIPTION, JSON, names the variables in their order, for the page.
"""
import json
import pathlib
import subprocess
import sys

# A location's `key` (offset, tokLen); a node whose location is a macro's
# expansion holds it under expansionLoc.
def located(location, key):
    if key in location:
        return location[key]
    return location.get("expansionLoc", {}).get(key)


def offset(location):
    return located(location, "offset")


def span(node):
    """The bytes of the source that `node` covers: [begin, end)."""
    r = node.get("range", {})
    begin, end = offset(r.get("begin", {})), offset(r.get("end", {}))
    if begin is None or end is None:
        return None
    return begin, end + located(r["end"], "tokLen")


def stripped(node):
    """`node` without the casts and parentheses around it."""
    while node.get("kind") in ("ImplicitCastExpr", "ParenExpr", "ExprWithCleanups", "MaterializeTemporaryExpr"):
        node = node["inner"][0]
    return node


class Copy:
    def __init__(self, text):
        self.text = text  # the source, as bytes
        self.starts = [0]  # where each line starts
        for i, byte in enumerate(text):
            if byte == ord("\n"):
                self.starts.append(i + 1)
        # What goes where: (offset, rank, order, text). At one offset, what
        # closes comes first, inner before outer; then braces that open, then
        # markers, then parentheses that open, outer before inner. Of two
        # wraps of one expression, the first is outer.
        self.inserted = []
        self.wraps = 0
        self.variables = []  # (id, name, line)

    def line(self, at):
        low, high = 0, len(self.starts)
        while high - low > 1:
            middle = (low + high) // 2
            if self.starts[middle] <= at:
                low = middle
            else:
                high = middle
        return low + 1

    def insert(self, at, text, rank, order=(0, 0)):
        self.inserted.append((at, rank, order, text))

    def wrap(self, node, before, after):
        """Puts `before` and `after` around the expression `node`."""
        s = span(node)
        if s is None:
            return False
        begin, end = s
        self.wraps += 1
        self.insert(begin, before, 3, (-end, self.wraps))
        self.insert(end, after, 0, (-begin, -self.wraps))
        return True

    def statement_end(self, node):
        """Where the statement `node` ends: its semicolon included."""
        end = span(node)[1]
        if self.text[end - 1 : end] == b"}":
            return end
        at = end
        while at < len(self.text):
            if self.text[at : at + 1].isspace():
                at += 1
            elif self.text[at : at + 2] == b"//":
                at = self.text.index(b"\n", at)
            elif self.text[at : at + 2] == b"/*":
                at = self.text.index(b"*/", at) + 2
            else:
                break
        return at + 1 if self.text[at : at + 1] == b";" else end

    def variable(self, node):
        """The index of the variable that `node` refers to, if it is one of main's."""
        node = stripped(node)
        if node.get("kind") != "DeclRefExpr":
            return None
        target = node.get("referencedDecl", {}).get("id")
        for index, (identity, name, _) in enumerate(self.variables):
            if identity == target:
                return index, name
        return None

    def source(self, node):
        begin, end = span(node)
        return self.text[begin:end].decode()

    def marker(self, at, line):
        self.insert(at, f"watch::line({line}); ".encode(), 2)

    def condition(self, node, extra=b""):
        """Marks the condition `node`: its line is recorded when it is evaluated."""
        s = span(node)
        if s is not None:
            self.wrap(node, f"(watch::line({self.line(s[0])}), ".encode() + extra, b")")
        self.expression(node)

    # Statements.

    def statement(self, node, braced=True):
        """A statement; one that is no block, and stands where a block could,
        is put in braces with its marker."""
        kind = node.get("kind")
        if not kind or kind == "NullStmt":
            return
        s = span(node)
        if s is None:
            return
        if not braced and kind != "CompoundStmt":
            self.insert(s[0], b"{ ", 1)
            self.insert(self.statement_end(node), b" }", 1, (1, 0))
        if kind not in ("CompoundStmt", "CaseStmt", "DefaultStmt"):
            self.marker(s[0], self.line(s[0]))
        if kind.endswith("Stmt"):
            getattr(self, kind, self.other)(node)
        else:  # an expression, as a statement
            self.expression(node)

    def CompoundStmt(self, node):
        for child in node.get("inner", []):
            self.statement(child)

    def DeclStmt(self, node):
        given = ""
        for declaration in node.get("inner", []):
            if declaration.get("kind") != "VarDecl":
                continue
            index = self.declare(declaration)
            call = "set" if declaration.get("init") else "declare"
            given += f" watch::{call}({index}, {declaration['name']});"
            for child in declaration.get("inner", []):
                self.expression(child)
        self.insert(self.statement_end(node), given.encode(), 1, (1, 0))

    def declare(self, declaration):
        r = declaration["loc"]
        self.variables.append((declaration["id"], declaration["name"], self.line(offset(r))))
        return len(self.variables) - 1

    def IfStmt(self, node):
        inner = node["inner"]
        if node.get("hasInit") or node.get("hasVar"):
            for child in inner:
                self.other(child)
            return
        self.condition(inner[0])
        self.statement(inner[1], braced=False)
        if node.get("hasElse"):
            self.statement(inner[2], braced=False)

    def WhileStmt(self, node):
        inner = node["inner"]
        if node.get("hasVar"):
            return self.other(node)
        self.condition(inner[0])
        self.statement(inner[1], braced=False)

    def DoStmt(self, node):
        body, condition = node["inner"]
        self.statement(body, braced=False)
        self.condition(condition)

    def ForStmt(self, node):
        # init, the condition's variable, condition, increment, body; an
        # absent part is {}.
        init, _, condition, increment, body = node["inner"]
        # The variables that init declares are recorded where the condition
        # reads them: after init, and after each increment.
        given = b""
        if init.get("kind") == "DeclStmt":
            for declaration in init.get("inner", []):
                if declaration.get("kind") == "VarDecl":
                    index = self.declare(declaration)
                    given += f"watch::set({index}, {declaration['name']}), ".encode()
                    for child in declaration.get("inner", []):
                        self.expression(child)
        elif init:
            self.expression(init)
        if condition:
            self.condition(condition, given)
        if increment:
            self.expression(increment)
        self.statement(body, braced=False)

    def SwitchStmt(self, node):
        inner = node["inner"]
        if node.get("hasInit") or node.get("hasVar"):
            return self.other(node)
        self.condition(inner[0])
        self.statement(inner[1], braced=False)

    def CaseStmt(self, node):
        label = span(node)[0]
        body = node["inner"][-1]
        s = span(body)
        if s is not None:
            self.marker(s[0], self.line(label))
            # Labels that stood together now have the marker between them.
            if body.get("kind") in ("CaseStmt", "DefaultStmt"):
                self.insert(s[0], b"[[fallthrough]]; ", 2, (1, 0))
        self.statement(body)

    DefaultStmt = CaseStmt

    def other(self, node):
        for child in node.get("inner", []):
            if child.get("kind", "").endswith("Stmt") and child.get("kind") not in ("DeclStmt",):
                self.statement(child)
            else:
                self.expression(child)

    # Expressions.

    def expression(self, node):
        if not isinstance(node, dict) or not node:
            return
        kind = node.get("kind")
        inner = node.get("inner", [])
        if kind in ("LambdaExpr",):
            return
        if kind == "BinaryOperator" and node.get("opcode") in ("&&", "||"):
            for operand in inner:
                self.condition(operand)
            return
        if kind == "ConditionalOperator":
            self.condition(inner[0])
            self.expression(inner[1])
            self.expression(inner[2])
            return
        written = None
        if kind in ("BinaryOperator", "CompoundAssignOperator") and node.get("opcode", "").endswith("="):
            if node.get("opcode") not in ("==", "!=", "<=", ">="):
                written = self.variable(inner[0])
        elif kind == "UnaryOperator" and node.get("opcode") in ("++", "--"):
            written = self.variable(inner[0])
        if written is not None:
            index, name = written
            self.wrap(node, b"watch::after(", f", {index}, {name})".encode())
        elif kind == "CXXOperatorCallExpr" and self.extraction(node):
            target = inner[2]
            into = self.variable(target)
            if into is not None:
                index, name = into
                self.wrap(node, b"watch::read(", f", {index}, {name})".encode())
            elif self.pure_dereference(target):
                self.wrap(node, b"watch::read_at(", f", &{self.source(stripped(target))})".encode())
        for child in inner:
            self.expression(child)

    @staticmethod
    def extraction(node):
        callee = stripped(node["inner"][0])
        return callee.get("referencedDecl", {}).get("name") == "operator>>" and len(node["inner"]) == 3

    def pure_dereference(self, node):
        """Whether `node` is *p, p a plain expression that may be evaluated
        twice: names, subscripts and numbers alone."""
        node = stripped(node)
        if node.get("kind") != "UnaryOperator" or node.get("opcode") != "*":
            return False

        def plain(n):
            n = stripped(n)
            kind = n.get("kind")
            if kind in ("DeclRefExpr", "IntegerLiteral"):
                return True
            if kind == "ArraySubscriptExpr":
                return all(plain(child) for child in n["inner"])
            return False

        return plain(node["inner"][0]) and span(node) is not None


def main(source, copy, header, description, compiler, *flags):
    text = pathlib.Path(source).read_bytes()
    dump = subprocess.run(
        [compiler, *flags, "-fsyntax-only", "-Xclang", "-ast-dump=json", "-Xclang", "-ast-dump-filter=main", source],
        check=True,
        capture_output=True,
    ).stdout.decode()
    decoder = json.JSONDecoder()
    at, found = 0, None
    while at < len(dump):
        while at < len(dump) and dump[at].isspace():
            at += 1
        if at >= len(dump):
            break
        node, at = decoder.raw_decode(dump, at)
        if node.get("kind") == "FunctionDecl" and node.get("name") == "main":
            body = [child for child in node.get("inner", []) if child.get("kind") == "CompoundStmt"]
            if body:
                found = body[0]
    if found is None:
        sys.exit(f"watch.py: no main in {source}")
    watched = Copy(text)
    watched.statement(found)
    out = bytearray()
    done = 0
    for at, _, _, inserted in sorted(watched.inserted, key=lambda i: (i[0], i[1], i[2])):
        out += text[done:at] + inserted
        done = at
    out += text[done:]
    pathlib.Path(copy).write_bytes(bytes(out))
    lines = len(watched.starts)
    pathlib.Path(header).write_text(
        "// Made by packaging/web/watch.py: the sizes of what the page watches of this program.\n"
        f"#define WATCH_LINES {lines + 1}\n"
        f"#define WATCH_VARIABLES {max(len(watched.variables), 1)}\n"
        '#include "watch.hpp"\n'
    )
    pathlib.Path(description).write_text(
        json.dumps([{"name": name, "line": line} for _, name, line in watched.variables]) + "\n"
    )


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit("usage: watch.py SOURCE COPY HEADER DESCRIPTION COMPILER [FLAG...]")
    main(*sys.argv[1:])
