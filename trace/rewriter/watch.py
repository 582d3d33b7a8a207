# SPDX-License-Identifier: MIT
"""Writes a copy of a program's source that the web page can watch run:
the same source, every line where it was, with markers that record the
steps of each answer in order (watch.hpp).

    python3 watch.py SOURCE COPY HEADER DESCRIPTION --commands COMMANDS
    python3 watch.py SOURCE COPY HEADER DESCRIPTION COMPILER [FLAG...]

clang parses SOURCE as the compiler builds COPY: with the command that
COMMANDS, a compile_commands.json, gives for COPY; or with COMPILER and
its FLAGs. Its JSON syntax tree says where each statement of main, and of
the functions that main calls, begins and ends. The copy gets, on the
lines they concern:

- before each statement: watch::reached(S);
- at each case and default label: watch::reached_label(S);
- around each condition: watch::outcome(S, (watch::before_condition(S), condition)),
  and for a switch watch::switch_on(S, (watch::before_condition(S), value));
- after each declaration of a variable of main: watch::declared_set(I, name), or
  watch::declared_unset(I, name) for one given no value;
- at the end of a scope of main's variables: watch::note_values(), which notes
  what they hold while they are alive;
- around what may set a variable: watch::assigned(a = b),
  watch::extract(in, target) for in >> target, and watch::out_argument(argument)
  for a call's argument through which it may write.

Each construct is handled by a method of its own. Any other stops the
build with FILE:LINE: <what> is not supported by the trace: a construct is
never passed through unwatched.

HEADER is what the copy includes first (the compiler's -include): the
sites, each a marker's place, and main's variables with where each is in
scope. DESCRIPTION, JSON, names the variables in their order, for the
page.
"""
import bisect
import json
import pathlib
import re
import shlex
import subprocess
import sys


class Refused(Exception):
    def __init__(self, at, what):
        super().__init__(what)
        self.at = at
        self.what = what


# Functions of C's standard I/O write or read past the streams whose bytes
# the trace counts, and whose reads it watches.
C_IO = {
    "printf", "vprintf", "puts", "putchar", "fputs", "fputc", "putc", "fwrite", "fprintf", "vfprintf",
    "perror", "scanf", "vscanf", "fscanf", "vfscanf", "getchar", "getc", "fgetc", "fgets", "gets", "fread",
    "ungetc", "read", "write",
}

# Expressions that need nothing of their own: their parts are watched.
PLAIN = {
    "ImplicitCastExpr", "ParenExpr", "DeclRefExpr", "IntegerLiteral", "FloatingLiteral", "CharacterLiteral",
    "StringLiteral", "CXXBoolLiteralExpr", "CXXNullPtrLiteralExpr", "UnaryOperator", "CompoundAssignOperator",
    "MemberExpr", "ArraySubscriptExpr", "CXXStaticCastExpr", "CStyleCastExpr", "CXXFunctionalCastExpr",
    "CXXConstCastExpr", "CXXReinterpretCastExpr", "ExprWithCleanups", "MaterializeTemporaryExpr",
    "CXXBindTemporaryExpr", "CXXConstructExpr", "CXXTemporaryObjectExpr", "InitListExpr", "ConstantExpr",
    "UnaryExprOrTypeTraitExpr", "CXXDefaultArgExpr", "CXXDefaultInitExpr", "ImplicitValueInitExpr",
    "CXXRewrittenBinaryOperator", "CXXScalarValueInitExpr", "CXXStdInitializerListExpr",
    "SubstNonTypeTemplateParmExpr", "ArrayInitLoopExpr", "ArrayInitIndexExpr", "OpaqueValueExpr",
    "CXXNoexceptExpr", "PredefinedExpr", "UserDefinedLiteral", "ConditionalOperator", "ParenListExpr",
}

# What a refusal calls a construct, where its kind's name would not say.
CALLED = {
    "CXXTryStmt": "try",
    "LambdaExpr": "a lambda",
    "CXXThrowExpr": "throw",
    "StmtExpr": "a statement expression",
    "GCCAsmStmt": "asm",
    "CoroutineBodyStmt": "a coroutine",
    "CoreturnStmt": "co_return",
    "CoawaitExpr": "co_await",
    "CoyieldExpr": "co_yield",
    "IndirectGotoStmt": "a computed goto",
    "BlockExpr": "a block",
}


def located(location, key):
    """A location's `key` (offset, tokLen); that of a macro's expansion."""
    if key in location:
        return location[key]
    return location.get("expansionLoc", {}).get(key)


def span(node):
    """The bytes of the source that `node` covers: [begin, end), or None."""
    r = node.get("range", {})
    begin, end = located(r.get("begin", {}), "offset"), located(r.get("end", {}), "offset")
    if begin is None or end is None:
        return None
    return begin, end + located(r["end"], "tokLen")


def peeled(node, kinds=("ImplicitCastExpr", "ParenExpr", "ExprWithCleanups", "MaterializeTemporaryExpr")):
    while node.get("kind") in kinds:
        node = node["inner"][0]
    return node


class Site:
    def __init__(self, offset, first, last, in_main):
        self.offset, self.first, self.last, self.in_main = offset, first, last, in_main
        self.number = None


class Copy:
    def __init__(self, text):
        self.text = text  # the source, as bytes
        self.starts = [0]  # where each line starts
        for i, byte in enumerate(text):
            if byte == ord("\n"):
                self.starts.append(i + 1)
        # What goes where: (offset, rank, order, text), the text a string
        # or a function of the sites' numbers. At one offset: parentheses
        # that close, inner before outer (0); registrations after a
        # declaration (1); braces that close (2), then open (3); what begins
        # a body (4); markers (5); parentheses that open, outer first (6).
        self.inserted = []
        self.replaced = {}  # offset: (end, text)
        self.wraps = 0
        self.sites = []
        self.variables = []  # {id, name, line, begin, end}
        self.scopes = []  # the ends of the scopes that hold the statement being watched
        self.closed = set()  # where a scope's end notes what its variables hold
        self.in_main = False
        self.callees = []  # names of the functions called, to watch next
        self.callees_seen = {"main"}
        self.functions = set()  # names of the functions of the source, watched
        self.here = None  # the site of the statement being watched

    def line(self, at):
        return bisect.bisect_right(self.starts, at)

    def insert(self, at, text, rank, order=(0, 0)):
        self.inserted.append((at, rank, order, text))

    def site(self, offset, first, last=None):
        s = Site(offset, self.line(first), self.line(last if last is not None else first), self.in_main)
        self.sites.append(s)
        return s

    def wrap(self, node, before, after):
        """Puts `before` and `after` around the expression `node`."""
        begin, end = self.span(node)
        self.wraps += 1
        self.insert(begin, before, 6, (-end, self.wraps))
        self.insert(end, after, 0, (-begin, -self.wraps))

    def span(self, node):
        s = span(node)
        if s is None:
            raise Refused(self.offset_of(node), f"{node.get('kind')} with no place in the source")
        return s

    @staticmethod
    def offset_of(node):
        s = span(node)
        return s[0] if s else None

    def statement_end(self, node):
        """Where the statement `node` ends: its semicolon included."""
        end = self.span(node)[1]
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
        """The number of the variable of main that `node` names, or None."""
        node = peeled(node)
        if node.get("kind") != "DeclRefExpr":
            return None
        target = node.get("referencedDecl", {}).get("id")
        for index, v in enumerate(self.variables):
            if v["id"] == target:
                return index
        return None

    def refuse(self, node, what=None):
        raise Refused(self.offset_of(node), what or CALLED.get(node.get("kind"), node.get("kind")))

    # Functions.

    def function(self, node, is_main):
        body = [child for child in node.get("inner", []) if child.get("kind") == "CompoundStmt"]
        if not body:
            return
        self.in_main = is_main
        self.statement(body[0])

    # Statements.

    def statement(self, node, braced=True, begins="", closes=False):
        """A statement; one that is no block, and stands where a block could,
        is put in braces with its marker. `begins` goes first in a body;
        with `closes`, what the body's variables hold is noted at its end."""
        kind = node.get("kind")
        if not kind:  # an absent part
            return
        begin, _ = self.span(node)
        if not braced and kind != "CompoundStmt":
            self.insert(begin, "{ ", 3)
            self.insert(self.statement_end(node), " }", 2)
        if closes or not braced and kind == "DeclStmt":
            self.closes(self.span(node)[1] - 1 if kind == "CompoundStmt" else self.statement_end(node))
        if begins:
            if kind == "CompoundStmt":
                self.insert(begin + 1, " ", 4)
            self.insert(begin + 1 if kind == "CompoundStmt" else begin, begins, 4)
        method = getattr(self, kind, None)
        if method is None and (kind.endswith("Expr") or kind.endswith("Operator")):
            method = self.expression_statement
        if method is None:
            self.refuse(node)
        method(node)

    def marker(self, node, last=None, offset=None):
        """A step at the start of `node`, whose lines run to `last`."""
        begin, end = self.span(node)
        s = self.site(begin if offset is None else offset, begin, end - 1 if last is None else last)
        self.insert(begin, lambda: f"watch::reached({s.number}); ", 5)
        self.here = s
        return s

    def CompoundStmt(self, node):
        end = self.span(node)[1]
        self.scopes.append(end)
        before = len(self.variables)
        for child in node.get("inner", []):
            self.statement(child)
        self.scopes.pop()
        if any(v["end"] == end for v in self.variables[before:]):
            self.closes(end - 1)

    def closes(self, at):
        """What the variables of a scope last held is noted where it ends,
        while they are alive."""
        if self.in_main and at not in self.closed:
            self.closed.add(at)
            self.insert(at, "watch::note_values(); " if self.text[at : at + 1] == b"}" else " watch::note_values();", 1, (1, 0))

    def NullStmt(self, node):
        pass

    def AttributedStmt(self, node):
        self.statement(node["inner"][-1])

    def expression_statement(self, node):
        self.marker(node, self.statement_end(node) - 1)
        self.expression(node)

    def ReturnStmt(self, node):
        self.marker(node, self.statement_end(node) - 1)
        for child in node.get("inner", []):
            self.expression(child)

    def BreakStmt(self, node):
        self.marker(node)

    ContinueStmt = BreakStmt
    GotoStmt = BreakStmt

    def LabelStmt(self, node):
        self.statement(node["inner"][0])

    def DeclStmt(self, node):
        end = self.statement_end(node)
        self.marker(node, end - 1)
        self.insert(end, self.declarations(node, end, " watch::{call}({index}, {name});")[0], 1)

    def declarations(self, node, scope_begin, form):
        """Registers the variables that `node` declares, in main, in scope
        from `scope_begin`; answers the registrations, each in `form`
        (with {call}, {index} and {name}), and the variables' numbers."""
        given, numbers = "", []
        for declaration in node.get("inner", []):
            kind = declaration.get("kind")
            if kind != "VarDecl":
                self.refuse(declaration, f"a declaration of a {kind.removesuffix('Decl').lower() or 'kind'} in a function")
            for child in declaration.get("inner", []):
                self.expression(child)
            if not self.in_main:
                continue
            index = len(self.variables)
            self.variables.append(
                {
                    "id": declaration["id"],
                    "name": declaration["name"],
                    "line": self.line(located(declaration["loc"], "offset")),
                    "begin": scope_begin,
                    "end": self.scopes[-1] if self.scopes else scope_begin,
                }
            )
            call = "declared_set" if declaration.get("init") or self.is_class(declaration) else "declared_unset"
            given += form.format(call=call, index=index, name=declaration["name"])
            numbers.append(index)
        return given, numbers

    @staticmethod
    def is_class(declaration):
        """Whether a declaration without an initialiser constructs its object."""
        return any(child.get("kind") == "CXXConstructExpr" for child in declaration.get("inner", []))

    def condition_site(self, node, statement_site, separate):
        """The site of a condition: its statement's, or, where a variable
        declared before it must be in scope, one at the condition."""
        if not separate:
            return statement_site
        begin, end = self.span(node)
        return self.site(begin, begin, end - 1)

    def head_end(self, node):
        """Where the parenthesis after the keyword that begins `node` closes:
        the last byte of its head."""
        at = self.text.index(b"(", self.span(node)[0])
        depth = 0
        while True:
            c = self.text[at : at + 1]
            if self.text[at : at + 2] == b"//":
                at = self.text.index(b"\n", at)
                continue
            if self.text[at : at + 2] == b"/*":
                at = self.text.index(b"*/", at) + 2
                continue
            if c in (b'"', b"'"):
                at += 1
                while self.text[at : at + 1] != c:
                    at += 2 if self.text[at : at + 1] == b"\\" else 1
            elif c == b"(":
                depth += 1
            elif c == b")":
                depth -= 1
                if depth == 0:
                    return at
            at += 1

    def IfStmt(self, node):
        if node.get("isConstexpr"):
            self.refuse(node, "if constexpr")
        inner = list(node["inner"])
        init = inner.pop(0) if node.get("hasInit") else None
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, then = inner[0], inner[1]
        otherwise = inner[2] if node.get("hasElse") else None
        self.scopes.append(self.span(node)[1])
        s = self.marker(node, self.head_end(node))
        declares = self.head(node, s, init, variable, condition, "outcome")
        self.statement(then, braced=False, closes=declares)
        if otherwise is not None:
            self.statement(otherwise, braced=False, closes=declares)
        self.scopes.pop()

    def head(self, node, s, init, variable, condition, call):
        """The init-statement, condition variable and condition of an if or
        a switch: each variable registered before the condition, which
        `call` (outcome or switch_on) records. Answers whether the head
        declares a variable."""
        if init is not None and variable is not None:
            self.refuse(node, "an initialiser beside a condition variable")
        given = ""
        declares = init is not None and init.get("kind") == "DeclStmt"
        if declares:
            given = self.declarations(init, self.span(init)[1], "watch::{call}({index}, {name}), ")[0]
        elif init is not None:
            self.expression(init)
        if variable is not None:
            # The variable's declaration becomes the init-statement, and the
            # condition its value: the same meaning, with room for a marker.
            declaration = variable["inner"][0]
            self.scalar(declaration)
            end = self.span(variable)[1]
            at = self.site(end, end - 1)
            self.wrap(self.initialiser(declaration), lambda: f"(watch::before_condition({at.number}), ", ")")
            given = self.declarations(variable, end, "watch::{call}({index}, {name}), ")[0]
            self.insert(end, lambda: f"; {given}watch::{call}({at.number}, {declaration['name']})", 1)
            return True
        at = self.condition_site(condition, s, declares)
        self.condition(condition, at, call, given)
        return declares

    @staticmethod
    def initialiser(declaration):
        return [child for child in declaration.get("inner", []) if child.get("kind")][-1]

    def condition(self, node, at, call="outcome", given=""):
        """Records the outcome of the condition `node` at the site `at`,
        once the registrations `given` are made."""
        self.wrap(
            node,
            lambda: f"({given}watch::{call}({at.number}, (watch::before_condition({at.number}), " if given
            else f"watch::{call}({at.number}, (watch::before_condition({at.number}), ",
            ")))" if given else "))",
        )
        self.expression(node)

    def scalar(self, declaration):
        """A condition variable must be of a type that converts to bool by
        itself: the trace copies it."""
        condition_type = declaration.get("type", {})
        shown = condition_type.get("desugaredQualType", condition_type.get("qualType", ""))
        if "<" in shown or declaration.get("init") == "call" or self.is_class(declaration):
            self.refuse(declaration, f"a condition variable of type {shown}")

    def SwitchStmt(self, node):
        inner = list(node["inner"])
        init = inner.pop(0) if node.get("hasInit") else None
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, body = inner
        self.scopes.append(self.span(node)[1])
        s = self.marker(node, self.head_end(node))
        declares = self.head(node, s, init, variable, condition, "switch_on")
        self.statement(body, braced=False, closes=declares)
        self.scopes.pop()

    def CaseStmt(self, node):
        begin, _ = self.span(node)
        body = node["inner"][-1]
        at = self.span(body)[0]
        s = self.site(begin, begin)
        self.insert(at, lambda: f"watch::reached_label({s.number}); ", 5)
        # Labels that stood together now have the marker between them.
        if body.get("kind") in ("CaseStmt", "DefaultStmt"):
            self.insert(at, "[[fallthrough]]; ", 5)
        for child in node["inner"][:-1]:
            self.expression(child)
        self.statement(body)

    DefaultStmt = CaseStmt

    def WhileStmt(self, node):
        inner = list(node["inner"])
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, body = inner
        self.scopes.append(self.span(node)[1])
        s = self.marker(node, self.head_end(node))
        begins = ""
        if variable is not None:
            # The variable is made anew for each evaluation of the condition.
            declaration = variable["inner"][0]
            self.scalar(declaration)
            shown = declaration["type"].get("qualType")
            begins, numbers = self.declarations(variable, self.span(variable)[1], "watch::{call}({index}, {name}); ")
            renew = "".join(f"watch::undeclared({n}), " for n in numbers)
            self.wrap(
                self.initialiser(declaration),
                lambda: f"watch::outcome_as<{shown}>({s.number}, ({renew}watch::before_condition({s.number}), ",
                "))",
            )
        else:
            self.condition(condition, s)
        self.statement(body, braced=False, begins=begins, closes=variable is not None)
        self.scopes.pop()

    def DoStmt(self, node):
        body, condition = node["inner"]
        self.marker(node, self.span(node)[0])
        self.statement(body, braced=False)
        begin, end = self.span(condition)
        self.condition(condition, self.site(begin, begin, end - 1))

    def ForStmt(self, node):
        # init, the condition's variable, condition, increment, body; an
        # absent part is {}.
        init, variable, condition, increment, body = node["inner"]
        if variable:
            self.refuse(variable, "a condition variable in a for")
        self.scopes.append(self.span(node)[1])
        s = self.marker(node, self.head_end(node))
        given, begins = "", ""
        declares = init.get("kind") == "DeclStmt"
        if declares:
            begin = self.span(init)[1]
            given, _ = self.declarations(
                init, begin, "watch::{call}({index}, {name}), " if condition else "watch::{call}({index}, {name}); "
            )
            if not condition:
                given, begins = "", given
        elif init:
            self.expression(init)
        at = None
        if condition:
            at = self.condition_site(condition, s, declares)
            self.condition(condition, at, given=given)
        if increment:
            # The increment is a step of the loop's line: the condition's
            # outcome after it joins that step.
            if at is None:
                begin, end = self.span(increment)
                at = self.site(begin, begin, end - 1)
            self.wrap(increment, lambda: f"(watch::reached({at.number}), ", ")")
            self.expression(increment)
        self.statement(body, braced=False, begins=begins, closes=declares)
        self.scopes.pop()

    def CXXForRangeStmt(self, node):
        inner = node["inner"]
        if inner[0]:
            self.refuse(node, "a range-for with an initialiser")
        declaration_statement, body = inner[-2], inner[-1]
        self.scopes.append(self.span(node)[1])
        head = self.head_end(node)
        self.marker(node, head)
        # The range, as written: its declaration is the first hidden one.
        for child in inner[1].get("inner", [{}])[0].get("inner", []):
            self.expression(child)
        # Each pass is a step at the loop's line, once the variable of the
        # pass is declared; the last pass's is gone, though its place may
        # already hold the new one's value.
        declared = self.span(declaration_statement)[1]
        s = self.site(declared, self.span(node)[0], head)
        given, numbers = self.declarations(declaration_statement, declared, "watch::{call}({index}, {name}); ")
        renew = "".join(f"watch::undeclared({n}); " for n in numbers)
        self.statement(body, braced=False, begins=lambda: f"{renew}watch::reached({s.number}); {given}", closes=True)
        self.scopes.pop()

    # Expressions.

    def expression(self, node):
        if not isinstance(node, dict) or not node:
            return
        kind = node.get("kind")
        inner = node.get("inner", [])
        if kind == "BinaryOperator" and node.get("opcode") == "=":
            self.wrap(node, "watch::assigned(", ")")
        elif kind in ("CallExpr", "CXXMemberCallExpr"):
            self.call(node, inner[1:])
        elif kind == "CXXOperatorCallExpr":
            if self.extraction(node):
                return self.extract(node)
            self.call(node, inner[1:])
        elif kind not in PLAIN and kind != "BinaryOperator":
            self.refuse(node)
        for child in inner:
            self.expression(child)

    def call(self, node, arguments):
        """A call: a function of the source that it names is watched too,
        and an argument through which it may write is lent."""
        callee = peeled(node["inner"][0])
        name = callee.get("referencedDecl", {}).get("name") or callee.get("name")
        named = callee.get("kind") == "DeclRefExpr"
        if name in C_IO and named:
            self.refuse(node, f"{name}, of C's standard input and output,")
        if named and callee["referencedDecl"].get("kind") == "FunctionDecl":
            if name not in self.callees_seen:
                self.callees_seen.add(name)
                self.callees.append(name)
            self.returns(node, name)
        for argument in arguments:
            if self.lent(argument):
                self.wrap(argument, "watch::out_argument(", ")")

    def returns(self, node, name):
        """Once a function of the source that `node` calls returns, the
        statement that called it goes on: a step of its own, on which what
        it writes after the call is recorded. Whether `name` is such a
        function is known once the source's functions are found."""
        s, void = self.here, node.get("type", {}).get("qualType") == "void"
        ours = lambda text: (lambda: text() if name in self.functions else "")
        if void:
            self.wrap(node, ours(lambda: "("), ours(lambda: f", watch::call_returned({s.number}))"))
        else:
            self.wrap(node, ours(lambda: f"watch::call_returned({s.number}, "), ours(lambda: ")"))

    def lent(self, argument):
        """Whether a call may write into one of main's variables through
        `argument`: a reference to one of them, or a pointer, neither to
        const, that an expression with one of them in it gives. Where a
        pointer leads is found as the program runs."""
        if argument.get("kind") == "CXXDefaultArgExpr" or span(argument) is None:
            return False
        shown = argument.get("type", {}).get("qualType", "")
        if shown.startswith("const "):
            return False
        if argument.get("valueCategory") == "lvalue":
            return self.variable(argument) is not None
        return shown.endswith("*") and self.mentions(argument)

    def mentions(self, node):
        """Whether the expression `node` names one of main's variables."""
        return self.variable(node) is not None or any(
            self.mentions(child) for child in node.get("inner", []) if isinstance(child, dict))

    def extraction(self, node):
        inner = node["inner"]
        callee = peeled(inner[0])
        if callee.get("referencedDecl", {}).get("name") != "operator>>" or len(inner) != 3:
            return False
        stream = inner[1].get("type", {})
        if "istream" not in stream.get("desugaredQualType", stream.get("qualType", "")):
            return False
        target = inner[2]
        return target.get("valueCategory") == "lvalue" and "(" not in target.get("type", {}).get("qualType", "(")

    def extract(self, node):
        """in >> target becomes watch::extract(in, target)."""
        begin, end = self.span(node)
        operator = self.span(node["inner"][0])
        self.wraps += 1
        self.insert(begin, "watch::extract(", 6, (-end, self.wraps))
        self.insert(end, ")", 0, (-begin, -self.wraps))
        self.replaced[operator[0]] = (operator[1], ",")
        self.expression(node["inner"][1])
        self.expression(node["inner"][2])

    # The copy.

    def render(self):
        self.sites.sort(key=lambda s: s.offset)
        for number, s in enumerate(self.sites):
            s.number = number
        out = bytearray()
        done = 0
        for at, _, _, inserted in sorted(self.inserted, key=lambda i: (i[0], i[1], i[2])):
            while True:
                pending = [r for r in self.replaced if done <= r < at]
                if not pending:
                    break
                r = min(pending)
                out += self.text[done:r] + self.replaced[r][1].encode()
                done = self.replaced[r][0]
            text = inserted() if callable(inserted) else inserted
            out += self.text[done:at] + text.encode()
            done = at
        for r in sorted(o for o in self.replaced if o >= done):
            out += self.text[done:r] + self.replaced[r][1].encode()
            done = self.replaced[r][0]
        out += self.text[done:]
        return bytes(out)

    def scope(self, v):
        """The first and last sites at which variable `v` is in scope."""
        offsets = [s.offset for s in self.sites]
        return bisect.bisect_left(offsets, v["begin"]), bisect.bisect_left(offsets, v["end"]) - 1


def parse(command, directory, source, name):
    """clang's syntax tree of the functions named `name` in `source`."""
    run = subprocess.run(
        [*command, "-fsyntax-only", "-Xclang", "-ast-dump=json", "-Xclang", f"-ast-dump-filter={name}", source],
        capture_output=True,
        cwd=directory,
    )
    if run.returncode != 0:
        sys.stderr.write(run.stderr.decode(errors="replace"))
        sys.exit(f"watch.py: clang could not parse {source}")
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


def command_of(commands, copy):
    """The compiler and flags with which `commands` compiles `copy`, less
    the output, the input and the watched copy's own header."""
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
    sys.exit(f"watch.py: {commands} has no command for {copy}")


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


def main(source, copy, header, description, *compiler):
    directory = None
    if compiler[:1] == ("--commands",) and len(compiler) == 2:
        command, directory = command_of(compiler[1], copy)
    else:
        command = list(compiler)
    text = pathlib.Path(source).read_bytes()
    candidates = defined(text)
    watched = Copy(text)
    try:
        functions = [(node, True) for node in parse(command, directory, source, "main")]
        if not functions:
            sys.exit(f"watch.py: {source} has no main")
        done = set()
        while functions:
            node, is_main = functions.pop(0)
            if node["id"] in done:
                continue
            done.add(node["id"])
            watched.function(node, is_main)
            while watched.callees:
                name = watched.callees.pop(0)
                found = parse(command, directory, source, name) if name in candidates else []
                if found:
                    watched.functions.add(name)
                functions += [(node, False) for node in found]
    except Refused as refused:
        line = watched.line(refused.at) if refused.at is not None else 0
        sys.exit(f"{source}:{line}: {refused.what} is not supported by the trace")
    body = watched.render()
    # The copy's lines are numbered as the source's: diagnostics name them.
    pathlib.Path(copy).write_bytes(b'#line 1 "' + source.encode() + b'"\n' + body)
    sites = ",\n\t".join(f"{{{s.first}, {s.last}, {int(s.in_main)}}}" for s in watched.sites) or "{0, 0, 0}"
    names = []
    for v in watched.variables:
        first, last = watched.scope(v)
        names.append(f'{{"{v["name"]}", {v["line"]}, {first}, {last}}}')
    names = ",\n\t".join(names) or '{"", 0, 1, 0}'
    pathlib.Path(header).write_text(
        "// Made by trace/rewriter/watch.py: the places of the markers in this\n"
        "// program's watched copy, and main's variables with where each is in scope.\n"
        f"#define WATCH_SITES {max(len(watched.sites), 1)}\n"
        f"#define WATCH_VARIABLES {max(len(watched.variables), 1)}\n"
        f"#define WATCH_VARIABLE_COUNT {len(watched.variables)}\n"
        '#include "watch.hpp"\n'
        'extern "C" {\n'
        f"const watch::Site watch_sites[WATCH_SITES] = {{\n\t{sites}}};\n"
        f"const watch::Variable watch_variables[WATCH_VARIABLES] = {{\n\t{names}}};\n"
        "}\n"
    )
    pathlib.Path(description).write_text(
        json.dumps([{"name": v["name"], "line": v["line"]} for v in watched.variables]) + "\n"
    )


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(
            "usage: watch.py SOURCE COPY HEADER DESCRIPTION --commands COMMANDS\n"
            "       watch.py SOURCE COPY HEADER DESCRIPTION COMPILER [FLAG...]"
        )
    main(*sys.argv[1:])
