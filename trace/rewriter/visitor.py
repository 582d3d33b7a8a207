# SPDX-License-Identifier: MIT
"""The visitor: walks clang's syntax tree of main and of the functions that
main calls, and decides what the watched copy gets where (watch.py lists
the markers). Each kind of node is handled by a method of its own, named
as clang names the kind; a kind without one is refused."""
from edits import Rank
from refused import Refused
from source import first_token_end, located, offset_of, span, span_if_any
from value_types import ValueTypes

# Functions of C's standard I/O write or read past the streams whose bytes
# the trace counts, and whose reads it watches.
C_IO = {
    "printf", "vprintf", "puts", "putchar", "fputs", "fputc", "putc", "fwrite", "fprintf", "vfprintf",
    "perror", "scanf", "vscanf", "fscanf", "vfscanf", "getchar", "getc", "fgetc", "fgets", "gets", "fread",
    "ungetc", "read", "write",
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
        self.value_types = ValueTypes(definitions.types)  # what main's variables may hold
        self.scopes = []  # the ends of the scopes that hold the statement being watched
        self.closed = set()  # where a scope's end notes what its variables hold
        self.in_main = False
        self.callees = []  # names of the functions called, to watch next
        self.callees_seen = {"main"}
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

    def marker(self, node, last=None):
        """A step at the start of `node`, whose lines run to `last`."""
        begin, end = span(node)
        s = self.site(begin, begin, end - 1 if last is None else last)
        self.insert(begin, lambda: f"watch::reached({s.number}); ", Rank.MARKER)
        self.here = s
        return s

    def closes(self, at):
        """What the variables of a scope last held is noted where it ends,
        while they are alive."""
        if self.in_main and at not in self.closed:
            self.closed.add(at)
            brace = self.source.text[at : at + 1] == b"}"
            self.insert(at, "watch::note_values(); " if brace else " watch::note_values();", Rank.REGISTRATION, (1, 0))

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
            self.value_types.check(declaration)
            index = self.places.variable(
                declaration["id"],
                declaration["name"],
                self.source.line(located(declaration["loc"], "offset")),
                scope_begin,
                self.scopes[-1] if self.scopes else scope_begin,
            )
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
        it writes after the call is recorded."""
        if name not in self.definitions.functions:
            return
        s = self.here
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

    def watch(self, main):
        """Watches main, whose definitions are `main`, and each function of
        the source that a function watched calls, in the order first called."""
        functions = [(node, True) for node in main]
        if main:
            # Where the source's types that main's variables hold are declared, the
            # header names their fields and values.
            named = self.value_types.named
            self.insert(span(main[0])[0], lambda: "WATCH_NAMED_TYPES " if named else "", Rank.MARKER)
        done = set()
        while functions:
            node, is_main = functions.pop(0)
            if node["id"] in done:
                continue
            done.add(node["id"])
            self.function(node, is_main)
            while self.callees:
                functions += [(node, False) for node in self.definitions.named(self.callees.pop(0))]

    def function(self, node, is_main):
        body = [child for child in node.get("inner", []) if child.get("kind") == "CompoundStmt"]
        if not body:
            return
        self.in_main = is_main
        self.statement(body[0])

    # Statements: a method for each kind.

    def statement(self, node, braced=True, begins="", closes=False):
        """A statement, by the method of its kind; one that is no block, and stands where a block could,
        is put in braces with its marker. `begins` goes first in a body;
        with `closes`, what the body's variables hold is noted at its end."""
        kind = node.get("kind")
        if not kind:  # an absent part
            return
        begin, _ = span(node)
        if not braced and kind != "CompoundStmt":
            self.insert(begin, "{ ", Rank.OPEN_BRACE)
            self.insert(self.source.statement_end(node), " }", Rank.CLOSE_BRACE)
        if closes or not braced and kind == "DeclStmt":
            self.closes(span(node)[1] - 1 if kind == "CompoundStmt" else self.source.statement_end(node))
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
        method(node)

    def CompoundStmt(self, node):
        end = span(node)[1]
        self.scopes.append(end)
        before = len(self.places.variables)
        for child in node.get("inner", []):
            self.statement(child)
        self.scopes.pop()
        if any(v.end == end for v in self.places.variables[before:]):
            self.closes(end - 1)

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
        self.marker(node)

    ContinueStmt = BreakStmt
    GotoStmt = BreakStmt

    def LabelStmt(self, node):
        self.statement(node["inner"][0])

    def DeclStmt(self, node):
        end = self.source.statement_end(node)
        self.marker(node, end - 1)
        self.insert(end, self.declarations(node, end, " watch::{call}({index}, {name});")[0], Rank.REGISTRATION)

    def IfStmt(self, node):
        if node.get("isConstexpr"):
            self.refuse(node, "if constexpr")
        inner = list(node["inner"])
        init = inner.pop(0) if node.get("hasInit") else None
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, then = inner[0], inner[1]
        otherwise = inner[2] if node.get("hasElse") else None
        self.scopes.append(span(node)[1])
        s = self.marker(node, self.head_end(node, init, variable, condition))
        declares = self.head(node, s, init, variable, condition, "outcome")
        self.statement(then, braced=False, closes=declares)
        if otherwise is not None:
            self.statement(otherwise, braced=False, closes=declares)
        self.scopes.pop()

    def SwitchStmt(self, node):
        inner = list(node["inner"])
        init = inner.pop(0) if node.get("hasInit") else None
        variable = inner.pop(0) if node.get("hasVar") else None
        condition, body = inner
        self.scopes.append(span(node)[1])
        s = self.marker(node, self.head_end(node, init, variable, condition))
        declares = self.head(node, s, init, variable, condition, "switch_on")
        self.statement(body, braced=False, closes=declares)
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
        self.scopes.append(span(node)[1])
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
        self.statement(body, braced=False, begins=begins, closes=variable is not None)
        self.scopes.pop()

    def DoStmt(self, node):
        body, condition = node["inner"]
        self.marker(node, span(node)[0])
        self.statement(body, braced=False)
        begin, end = span(condition)
        self.condition(condition, self.site(begin, begin, end - 1))

    def ForStmt(self, node):
        # init, the condition's variable, condition, increment, body; an
        # absent part is {}.
        init, variable, condition, increment, body = node["inner"]
        if variable:
            self.refuse(variable, "a condition variable in a for")
        self.scopes.append(span(node)[1])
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
        self.statement(body, braced=False, begins=begins, closes=declares)
        self.scopes.pop()

    def CXXForRangeStmt(self, node):
        inner = node["inner"]
        if inner[0]:
            self.refuse(node, "a range-for with an initialiser")
        declaration_statement, body = inner[-2], inner[-1]
        self.scopes.append(span(node)[1])
        head = self.head_end(node, inner[1])
        self.marker(node, head)
        # The range, as written: its declaration is the first hidden one.
        for child in inner[1].get("inner", [{}])[0].get("inner", []):
            self.expression(child)
        # Each pass is a step at the loop's line, once the variable of the
        # pass is declared; the last pass's is gone, though its place may
        # already hold the new one's value.
        declared = span(declaration_statement)[1]
        s = self.site(declared, span(node)[0], head)
        given, numbers = self.declarations(declaration_statement, declared, "watch::{call}({index}, {name}); ")
        undeclare = "".join(f"watch::undeclared({n}); " for n in numbers)
        self.statement(body, braced=False, begins=lambda: f"{undeclare}watch::reached({s.number}); {given}", closes=True)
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
    DeclRefExpr = MemberExpr = ArraySubscriptExpr = PredefinedExpr = parts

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
