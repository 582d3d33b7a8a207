# SPDX-License-Identifier: MIT
"""The visitor: walks clang's syntax tree of each function that the source
defines, and decides what the watched copy gets where (watch.py lists
the markers). Each kind of node is handled by a method of its own, named
as clang names the kind; a kind without one is refused."""
from edits import Rank
from refused import Refused
from source import first_token_end, located, offset_of, span, span_if_any
from syntax_tree import FUNCTIONS, body_of

# Functions of C's standard I/O write or read past the streams whose bytes
# the trace counts, and whose reads it watches.
C_IO = {
    "printf", "vprintf", "puts", "putchar", "fputs", "fputc", "putc", "fwrite", "fprintf", "vfprintf",
    "perror", "scanf", "vscanf", "fscanf", "vfscanf", "getchar", "getc", "fgetc", "fgets", "gets", "fread",
    "ungetc", "read", "write",
}

# The conversions that may narrow, which braces allow of a constant alone.
NARROWING = {
    "IntegralCast", "IntegralToFloating", "FloatingToIntegral", "FloatingCast", "IntegralToBoolean",
    "FloatingToBoolean", "PointerToBoolean",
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


def is_statement(kind):
    """Whether a kind is a statement's, which a method of its own handles
    where a statement stands."""
    return kind.endswith("Stmt")


def is_expression_statement(kind):
    """Whether a kind, where a statement stands, is an expression that is
    watched as a statement: one of these names (a literal is not, nor an
    ExprWithCleanups)."""
    return kind.endswith("Expr") or kind.endswith("Operator")


def peeled(node, kinds=("ImplicitCastExpr", "ParenExpr", "ExprWithCleanups", "MaterializeTemporaryExpr")):
    """`node` without what clang wraps around it."""
    while node.get("kind") in kinds:
        node = node["inner"][0]
    return node


class Visitor:
    def __init__(self, source, edits, places, definitions):
        self.source, self.edits, self.places = source, edits, places
        self.definitions = definitions  # the functions of the source
        self.scopes = []  # the spans of the scopes that hold the statement being watched
        self.scope_of = {}  # the span of the scope of each of main's variables, by its number
        self.closings = {}  # where a body ends, and where it begins: the spans of what ends there
        self.breakables = []  # what a break would leave: None for a loop or a switch, or a range-for's site
        self.in_main = False
        self.here = None  # the site of the statement being watched

    # What goes where.

    def insert(self, at, text, rank, order=(0, 0)):
        self.edits.insert(at, text, rank, order)

    def site(self, offset, first, last=None):
        line = self.source.line
        return self.places.site(offset, line(first), line(last if last is not None else first), self.in_main)

    def wrap(self, node, before, after):
        """Puts `before` and `after` around the expression `node`."""
        self.edits.wrap(*span(node), before, after)

    def marker(self, node, last=None, call=lambda s: f"reached({s.number})"):
        """A step at the start of `node`, whose lines run to `last`: the
        marker that `call` gives for its site."""
        begin, end = span(node)
        s = self.site(begin, begin, end - 1 if last is None else last)
        self.insert(begin, lambda: f"watch::{call(s)}; ", Rank.MARKER)
        self.here = s
        return s

    def closing(self, at, begin, text, step):
        """Puts `text` at `at`, where what began at `begin` ends: what ends
        within it there goes first. For each, in `step` order: the end of
        a range-for (0), of a scope (1), and the brace of a body (2)."""
        self.insert(at, text, Rank.CLOSE_BRACE, (-begin, step))

    def closes(self, at, inside, ending):
        """At `at`, the end of the body that begins at `inside`, where the
        scope whose span is `ending` is over: the variables of main whose
        scopes lie within it are gone. Those of the scopes within, over
        already, go first, though a jump may have left them without
        passing their ends; then what the rest last held is noted while
        they are alive, and they go."""
        if not self.in_main:
            return
        if (at, inside) in self.closings:
            self.closings[at, inside].append(ending)
            return
        spans = self.closings[at, inside] = [ending]

        def text():
            within = [i for i, (first, last) in self.scope_of.items()
                      if any(begin <= first and last <= end for begin, end in spans)]
            ended = [i for i in within if self.scope_of[i] not in spans]
            ending = [i for i in within if self.scope_of[i] in spans]
            call = f"watch::scope_ends({self.gone(ended)}, {self.gone(ending)});"
            return f"{call} " if self.source.text[at : at + 1] == b"}" else f" {call}"

        self.closing(at, inside, text, 1)

    def gone(self, numbers):
        """A braced list of variables' numbers."""
        return "{" + ", ".join(str(n) for n in numbers) + "}"

    def variable(self, node):
        """The number of the variable of main that `node` names, or None."""
        node = peeled(node)
        if node.get("kind") != "DeclRefExpr":
            return None
        return self.places.number_of(node.get("referencedDecl", {}).get("id"))

    def refuse(self, node, what=None):
        raise Refused(offset_of(node), what or CALLED.get(node.get("kind"), node.get("kind")))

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
            index = self.places.variable(
                declaration["id"],
                declaration["name"],
                self.source.line(located(declaration["loc"], "offset")),
                scope_begin,
                self.scopes[-1][1] if self.scopes else scope_begin,
            )
            self.scope_of[index] = self.scopes[-1] if self.scopes else (scope_begin, scope_begin)
            call = "declared_set" if declaration.get("init") or self.is_class(declaration) else "declared_unset"
            given += form.format(call=call, index=index, name=declaration["name"])
            numbers.append(index)
        return given, numbers

    @staticmethod
    def is_class(declaration):
        """Whether a declaration without an initialiser constructs its object."""
        return any(child.get("kind") == "CXXConstructExpr" for child in declaration.get("inner", []))

    def head_end(self, node, *parts):
        """The last byte of the head of `node`, an if, a switch or a loop:
        the parenthesis that closes it, past the last of its `parts` that
        is there, or past the one that opens it if none is. Where a macro
        writes that parenthesis, the last byte of the last part."""
        ends = [span(part)[1] for part in parts if part]
        after = max(ends) if ends else self.source.opening_parenthesis_end(first_token_end(node))
        closing = self.source.closing_parenthesis(after)
        return after - 1 if closing is None else closing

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
            given = self.declarations(init, span(init)[1], "watch::{call}({index}, {name}), ")[0]
        elif init is not None:
            self.expression(init)
        if variable is not None:
            # The variable's declaration becomes the init-statement, and the
            # condition its value: the same meaning, with room for a marker.
            declaration = variable["inner"][0]
            self.scalar(declaration)
            end = span(variable)[1]
            at = self.site(end, end - 1)
            self.wrap(self.initialiser(declaration), lambda: f"(watch::before_condition({at.number}), ", ")")
            given = self.declarations(variable, end, "watch::{call}({index}, {name}), ")[0]
            self.insert(end, lambda: f"; {given}watch::{call}({at.number}, {declaration['name']})", Rank.REGISTRATION)
            return True
        at = self.condition_site(condition, s, declares)
        self.condition(condition, at, call, given)
        return declares

    def condition_site(self, node, statement_site, separate):
        """The site of a condition: its statement's, or, where a variable
        declared before it must be in scope, one at the condition."""
        if not separate:
            return statement_site
        begin, end = span(node)
        return self.site(begin, begin, end - 1)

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

    @staticmethod
    def initialiser(declaration):
        return [child for child in declaration.get("inner", []) if child.get("kind")][-1]

    def scalar(self, declaration):
        """A condition variable must be of a type that converts to bool by
        itself: the trace copies it."""
        condition_type = declaration.get("type", {})
        shown = condition_type.get("desugaredQualType", condition_type.get("qualType", ""))
        if "<" in shown or declaration.get("init") == "call" or self.is_class(declaration):
            self.refuse(declaration, f"a condition variable of type {shown}")

    def call(self, node, arguments):
        """A call: once a function of the source that it may reach returns,
        its statement goes on; an argument through which it may write is
        lent."""
        callee = peeled(node["inner"][0])
        name = callee.get("referencedDecl", {}).get("name") or callee.get("name")
        if name in C_IO and callee.get("kind") == "DeclRefExpr":
            self.refuse(node, f"{name}, of C's standard input and output,")
        if self.reaches_source(node, callee, arguments):
            self.returns(node)
        for argument in arguments:
            if self.lent(argument):
                self.wrap(argument, "watch::out_argument(", ")")

    def reaches_source(self, node, callee, arguments):
        """Whether the call `node` of `callee` with `arguments` may run a
        function of the source: it calls one, or calls through a pointer or
        an object, or a function of the library that it gives one of the
        source's functions or objects to (a comparator for std::sort). A
        call that runs none adds no step when it returns
        (watch::call_returned)."""
        if callee.get("kind") == "MemberExpr" and node.get("kind") == "CXXMemberCallExpr":
            declaration = callee.get("referencedMemberDecl")
        elif callee.get("kind") == "DeclRefExpr" and callee.get("referencedDecl", {}).get("kind") in FUNCTIONS:
            declaration = callee["referencedDecl"].get("id")
        else:
            return True
        if self.definitions.kind_of(declaration) == "CXXConversionDecl":
            return False  # called where clang converts: what is wrapped is what it converts
        if self.definitions.watched(declaration):
            return True
        return any(self.gives_source(argument) for argument in arguments)

    def gives_source(self, node):
        """Whether the argument `node` is a function of the source, its
        address, or of a type of the source's own (an iterator over its
        objects too)."""
        node = peeled(node, ("ImplicitCastExpr", "ParenExpr", "MaterializeTemporaryExpr", "CXXBindTemporaryExpr"))
        if node.get("kind") == "UnaryOperator" and node.get("opcode") == "&":
            node = peeled(node["inner"][0])
        if node.get("kind") == "DeclRefExpr" and self.definitions.watched(node.get("referencedDecl", {}).get("id")):
            return True
        return self.definitions.of_source(node.get("type", {}))

    def returns(self, node):
        """Once the call `node` returns, the statement that called it goes
        on: a step of its own, on which what it writes after the call is
        recorded."""
        s = self.here
        if s is None or span_if_any(node) is None:
            return
        if node.get("type", {}).get("qualType") == "void":
            self.wrap(node, "(", lambda: f", watch::call_returned({s.number}))")
        else:
            self.wrap(node, lambda: f"watch::call_returned({s.number}, ", ")")

    def lent(self, argument):
        """Whether a call may write into one of main's variables through
        `argument`: a reference to one of them, or a pointer, neither to
        const, that an expression with one of them in it gives. Where a
        pointer leads is found as the program runs."""
        if argument.get("kind") == "CXXDefaultArgExpr" or span_if_any(argument) is None:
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
        self.wrap(node, "watch::extract(", ")")
        self.edits.replace(*span(node["inner"][0]), ",")
        self.expression(node["inner"][1])
        self.expression(node["inner"][2])

    # Functions.

    def watch(self):
        """Watches each function that the source defines: any of them may
        run, called by its name, through a pointer, or by the library."""
        main = {node["id"] for node in self.definitions.main}
        for node in self.definitions.functions:
            self.function(node, node["id"] in main)

    def function(self, node, is_main):
        self.in_main, self.here = is_main, None
        for initialiser in node.get("inner", []):
            if initialiser.get("kind") == "CXXCtorInitializer":
                self.constructor_initialiser(node, initialiser)
        self.statement(body_of(node))

    def constructor_initialiser(self, constructor, node):
        """A constructor's initialiser of a base or a member, as written: a
        step at its line, first in its first argument. One that clang puts in
        (a member's default) is the class's, not a step."""
        value = node["inner"][0]
        where = span_if_any(value)
        if where is None or where[0] <= located(constructor["loc"], "offset"):
            return
        self.here = None
        first = self.first_argument(value)
        if first is not None:
            self.here = self.site(span(first)[0], where[0], where[1] - 1)
            at = self.here
            self.wrap(first, lambda: f"(watch::reached({at.number}), ", ")")
        self.expression(value)

    @staticmethod
    def first_argument(value):
        """Where an initialiser's marker may go: its first argument, if it
        has one with a place in the source. In braces, not one that is
        converted to a narrower type: the marker makes a constant no longer
        one, and so its conversion a narrowing, which braces forbid."""
        node = peeled(value, ("ExprWithCleanups",))
        braced = node.get("kind") == "InitListExpr" or node.get("list")
        if node.get("kind") in ("CXXConstructExpr", "InitListExpr", "ParenListExpr"):
            node = next((c for c in node.get("inner", []) if span_if_any(c) is not None), None)
            if node is None:
                return None
        if braced and node.get("kind") == "ImplicitCastExpr" and node.get("castKind") in NARROWING:
            return None
        return node if span_if_any(node) is not None else None

    # Statements: a method for each kind.

    def statement(self, node, braced=True, begins="", closes=None):
        """A statement, by the method of its kind; one that is no block, and stands where a block could,
        is put in braces with its marker. `begins` goes first in a body;
        `closes`, the span of a statement that is over once the body is,
        has its variables' ends at the body's end (closes())."""
        kind = node.get("kind")
        if not kind:  # an absent part
            return
        begin, _ = span(node)
        end = span(node)[1] - 1 if kind == "CompoundStmt" else self.source.statement_end(node)
        declares = not braced and kind == "DeclStmt"
        if not braced and kind != "CompoundStmt":
            self.insert(begin, "{ ", Rank.OPEN_BRACE)
            self.closing(end, begin, " }", 2)
        if closes:
            self.closes(end, begin, closes)
        if declares:
            self.closes(end, begin, (begin, end))
        if begins:
            if kind == "CompoundStmt":
                self.insert(begin + 1, " ", Rank.BODY_BEGINS)
            self.insert(begin + 1 if kind == "CompoundStmt" else begin, begins, Rank.BODY_BEGINS)
        if is_expression_statement(kind):
            method = self.expression_statement
        else:
            method = getattr(self, kind, None) if is_statement(kind) else None
        if method is None:
            self.refuse(node)
        if declares:  # its variables' scope is the braces it is given
            self.scopes.append((begin, end))
        method(node)
        if declares:
            self.scopes.pop()

    def CompoundStmt(self, node):
        end = span(node)[1]
        self.scopes.append(span(node))
        before = len(self.places.variables)
        for child in node.get("inner", []):
            self.statement(child)
        self.scopes.pop()
        if any(v.end == end for v in self.places.variables[before:]):
            self.closes(end - 1, span(node)[0], span(node))

    def NullStmt(self, node):
        pass

    def AttributedStmt(self, node):
        self.statement(node["inner"][-1])

    def expression_statement(self, node):
        """An expression where a statement stands: a step, then the
        expression's own kind."""
        self.marker(node, self.source.statement_end(node) - 1)
        self.expression(node)

    def ReturnStmt(self, node):
        self.marker(node, self.source.statement_end(node) - 1)
        for child in node.get("inner", []):
            self.expression(child)

    def BreakStmt(self, node):
        # One that leaves a range-for says so: the loop's end is then no test.
        loop = self.breakables[-1] if self.breakables else None
        if loop is None:
            self.marker(node)
        else:
            self.marker(node, call=lambda s: f"leaves_range({s.number}, {loop.number})")

    def ContinueStmt(self, node):
        self.marker(node)

    GotoStmt = ContinueStmt

    def LabelStmt(self, node):
        self.statement(node["inner"][0])

    def DeclStmt(self, node):
        end = self.source.statement_end(node)
        s = self.marker(node, end - 1)
        registrations = self.declarations(node, end, " watch::{call}({index}, {name});")[0]
        # The constructor of a class of the source may have run: the
        # declaration goes on once it has returned.
        if any(self.definitions.of_source(d.get("type", {})) for d in node.get("inner", [])):
            self.insert(end, lambda: f" watch::call_returned({s.number});", Rank.REGISTRATION, (-1, 0))
        self.insert(end, registrations, Rank.REGISTRATION)

    def IfStmt(self, node):
        if node.get("isConstexpr"):
            self.refuse(node, "if constexpr")
        inner = list(node["inner"])
        init = inner.pop(0) if node.get("hasInit") else None
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, then = inner[0], inner[1]
        otherwise = inner[2] if node.get("hasElse") else None
        self.scopes.append(span(node))
        s = self.marker(node, self.head_end(node, init, variable, condition))
        declares = self.head(node, s, init, variable, condition, "outcome")
        ending = span(node) if declares else None
        self.statement(then, braced=False, closes=ending)
        if otherwise is not None:
            self.statement(otherwise, braced=False, closes=ending)
        self.scopes.pop()

    def SwitchStmt(self, node):
        inner = list(node["inner"])
        init = inner.pop(0) if node.get("hasInit") else None
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, body = inner
        self.scopes.append(span(node))
        s = self.marker(node, self.head_end(node, init, variable, condition))
        declares = self.head(node, s, init, variable, condition, "switch_on")
        self.breakables.append(None)
        self.statement(body, braced=False, closes=span(node) if declares else None)
        self.breakables.pop()
        self.scopes.pop()

    def CaseStmt(self, node):
        begin, _ = span(node)
        body = node["inner"][-1]
        at = span(body)[0]
        s = self.site(begin, begin)
        self.insert(at, lambda: f"watch::reached_label({s.number}); ", Rank.MARKER)
        # Labels that stood together now have the marker between them.
        if body.get("kind") in ("CaseStmt", "DefaultStmt"):
            self.insert(at, "[[fallthrough]]; ", Rank.MARKER)
        for child in node["inner"][:-1]:
            self.expression(child)
        self.statement(body)

    DefaultStmt = CaseStmt

    def WhileStmt(self, node):
        inner = list(node["inner"])
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, body = inner
        self.scopes.append(span(node))
        s = self.marker(node, self.head_end(node, variable, condition))
        begins = ""
        if variable is not None:
            # The variable is made anew for each evaluation of the condition.
            declaration = variable["inner"][0]
            self.scalar(declaration)
            shown = declaration["type"].get("qualType")
            begins, numbers = self.declarations(variable, span(variable)[1], "watch::{call}({index}, {name}); ")
            undeclare = "".join(f"watch::undeclared({n}), " for n in numbers)
            self.wrap(
                self.initialiser(declaration),
                lambda: f"watch::outcome_as<{shown}>({s.number}, ({undeclare}watch::before_condition({s.number}), ",
                "))",
            )
        else:
            self.condition(condition, s)
        self.breakables.append(None)
        self.statement(body, braced=False, begins=begins, closes=span(node) if variable is not None else None)
        self.breakables.pop()
        self.scopes.pop()

    def DoStmt(self, node):
        body, condition = node["inner"]
        self.marker(node, span(node)[0])
        self.breakables.append(None)
        self.statement(body, braced=False)
        self.breakables.pop()
        begin, end = span(condition)
        self.condition(condition, self.site(begin, begin, end - 1))

    def ForStmt(self, node):
        # init, the condition's variable, condition, increment, body; an
        # absent part is {}.
        init, variable, condition, increment, body = node["inner"]
        if variable:
            self.refuse(variable, "a condition variable in a for")
        self.scopes.append(span(node))
        s = self.marker(node, self.head_end(node, init, condition, increment))
        given, begins = "", ""
        declares = init.get("kind") == "DeclStmt"
        if declares:
            begin = span(init)[1]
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
                begin, end = span(increment)
                at = self.site(begin, begin, end - 1)
            self.wrap(increment, lambda: f"(watch::reached({at.number}), ", ")")
            self.expression(increment)
        self.breakables.append(None)
        self.statement(body, braced=False, begins=begins, closes=span(body) if declares else None)
        self.breakables.pop()
        self.scopes.pop()

    def CXXForRangeStmt(self, node):
        inner = node["inner"]
        if inner[0]:
            self.refuse(node, "a range-for with an initialiser")
        declaration_statement, body = inner[-2], inner[-1]
        self.scopes.append(span(node))
        head = self.head_end(node, inner[1])
        self.marker(node, head)
        # The range, as written: its declaration is the first hidden one.
        for child in inner[1].get("inner", [{}])[0].get("inner", []):
            self.expression(child)
        # Each pass is a step at the loop's line, its test come true, once
        # the variable of the pass is declared; the last pass's is gone,
        # though its place may already hold the new one's value. The test
        # that ends the loop is a step there too, past the loop, where its
        # variable is gone; a break that leaves the loop skips it.
        declared = span(declaration_statement)[1]
        s = self.site(declared, span(node)[0], head)
        given, numbers = self.declarations(declaration_statement, declared, "watch::{call}({index}, {name}); ")
        undeclare = "".join(f"watch::undeclared({n}); " for n in numbers)
        self.breakables.append(s)
        self.statement(body, braced=False, begins=lambda: f"{undeclare}watch::range_goes_on({s.number}); {given}",
                       closes=span(body))
        self.breakables.pop()
        self.closing(self.source.statement_end(node), span(node)[0],
                     lambda: f" watch::range_ended({s.number}, {self.gone(numbers)});", 0)
        self.scopes.pop()

    # Expressions: a method for each kind.

    def expression(self, node):
        """An expression, by the method of its kind."""
        if not isinstance(node, dict) or not node:  # an absent part
            return
        kind = str(node.get("kind"))
        method = None if is_statement(kind) else getattr(self, kind, None)
        if method is None:
            self.refuse(node)
        method(node)

    def parts(self, node):
        """An expression that needs nothing of its own: its parts are watched."""
        for child in node.get("inner", []):
            self.expression(child)

    # Names, and values read through them.
    DeclRefExpr = MemberExpr = ArraySubscriptExpr = PredefinedExpr = CXXThisExpr = parts

    # Literals.
    IntegerLiteral = FloatingLiteral = CharacterLiteral = StringLiteral = parts
    CXXBoolLiteralExpr = CXXNullPtrLiteralExpr = UserDefinedLiteral = parts

    # Operators that set no variable but one already set, or none.
    UnaryOperator = CompoundAssignOperator = ConditionalOperator = CXXRewrittenBinaryOperator = parts

    # Conversions.
    ImplicitCastExpr = CXXStaticCastExpr = CStyleCastExpr = CXXFunctionalCastExpr = parts
    CXXConstCastExpr = CXXReinterpretCastExpr = parts

    # What clang wraps around an expression, or puts in for one.
    ParenExpr = ExprWithCleanups = MaterializeTemporaryExpr = CXXBindTemporaryExpr = ConstantExpr = parts
    SubstNonTypeTemplateParmExpr = OpaqueValueExpr = ArrayInitLoopExpr = ArrayInitIndexExpr = parts
    CXXDefaultArgExpr = CXXDefaultInitExpr = ImplicitValueInitExpr = parts

    # Objects made.
    CXXConstructExpr = CXXTemporaryObjectExpr = InitListExpr = CXXScalarValueInitExpr = parts
    CXXStdInitializerListExpr = ParenListExpr = parts

    # What is known as the program is compiled.
    UnaryExprOrTypeTraitExpr = CXXNoexceptExpr = parts

    def BinaryOperator(self, node):
        if node.get("opcode") == "=":
            self.wrap(node, "watch::assigned(", ")")
        self.parts(node)

    def CallExpr(self, node):
        self.call(node, node.get("inner", [])[1:])
        self.parts(node)

    CXXMemberCallExpr = CallExpr

    def CXXOperatorCallExpr(self, node):
        if self.extraction(node):
            self.extract(node)
        else:
            self.CallExpr(node)
