# SPDX-License-Identifier: MIT
"""The visitor: walks clang's syntax tree of each function that the source
defines, and decides what the watched copy gets where (watch.py lists
the markers). Each kind of node is handled by a method of its own, named
as clang names the kind; a kind without one is refused."""
import re

from edits import Rank
from refused import Refused, called
from source import first_token_end, located, offset_of, span, span_if_any
from syntax_tree import FUNCTIONS, body_of
from value_types import ValueTypes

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


def is_statement(kind):
    """Whether a kind is a statement's, which a method of its own handles
    where a statement stands."""
    return kind.endswith("Stmt")


# The declarations of variables.
VARIABLES = {"VarDecl", "DecompositionDecl"}

# A type of an array whose length is known only as the program runs: one
# with brackets that hold other than digits.
VARIABLE_LENGTH = re.compile(r"\[(?!\d*\])")

# What a function may declare that runs no code: a declaration that gives
# a name to a type, a namespace or a function declared elsewhere.
NAMING = {
    "UsingDirectiveDecl", "UsingDecl", "UsingEnumDecl", "UsingShadowDecl", "NamespaceAliasDecl", "TypedefDecl",
    "TypeAliasDecl", "EnumDecl", "StaticAssertDecl", "FunctionDecl", "EmptyDecl", "CXXRecordDecl",
}

# The statements that hold others, or a head: a macro that begins one and
# does not end it leaves no place for their markers.
HOLDING = {
    "CompoundStmt", "IfStmt", "SwitchStmt", "WhileStmt", "DoStmt", "ForStmt", "CXXForRangeStmt", "CaseStmt",
    "DefaultStmt", "LabelStmt",
}

# clang's text of the type of an object, a reference, an array or a
# pointer, of a class named last before its qualifiers and declarators.
OBJECT = re.compile(r"^(?:(?:const|volatile|struct|class) )*(?:\w+::)*(\w+)(?: const| volatile)*(?: ?(?:&&?|\*(?: const)?|\[\d*\]))*$")

# The functions of a class.
MEMBER_FUNCTIONS = {"CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl", "CXXConversionDecl"}


def peeled(node, kinds=("ImplicitCastExpr", "ParenExpr", "ExprWithCleanups", "MaterializeTemporaryExpr")):
    """`node` without what clang wraps around it."""
    while node.get("kind") in kinds:
        node = node["inner"][0]
    return node


def braced(node):
    """Whether the argument `node` is a braced list alone (`{name, 3}`),
    which has no type of its own for a template to take."""
    node = peeled(node, ("ImplicitCastExpr", "MaterializeTemporaryExpr", "CXXBindTemporaryExpr"))
    return node.get("kind") == "InitListExpr" or (node.get("kind") == "CXXConstructExpr" and node.get("list"))


class Unit:
    """The use of a macro, watched as one: edits may go around the node that
    it gives, `top`, never into it. What in it may set one of main's
    variables is noted before the statement that holds it."""

    def __init__(self, use, top):
        self.use, self.top = use, top
        self.writes = []  # the numbers of main's variables that it may set


class Visitor:
    def __init__(self, source, edits, places, definitions):
        self.source, self.edits, self.places = source, edits, places
        self.definitions = definitions  # the functions of the source
        self.value_types = ValueTypes(definitions.types)  # what main's variables may hold
        self.scopes = []  # the spans of the scopes that hold the statement being watched
        self.scope_of = {}  # the span of the scope of each of main's variables, by its number
        self.closings = {}  # where a body ends, and where it begins: the spans of what ends there
        self.breakables = []  # what a break would leave: None for a loop or a switch, or a range-for's site
        self.in_main = False
        self.statement_at = None  # where the statement being watched begins
        self.unit = None  # the use of a macro being watched, a Unit

    # What goes where.

    def insert(self, at, text, rank, order=(0, 0)):
        """Inserts `text` at `at`: never into the use of a macro."""
        if self.unit is None or not self.unit.use[0] < at < self.unit.use[1]:
            self.edits.insert(at, text, rank, order)

    def editable(self, node):
        """Whether edits may go around `node`: one that a macro's use gives
        may have them only if it is all of what the use gives."""
        return self.unit is None or node is self.unit.top

    def site(self, offset, first, last=None):
        line = self.source.line
        return self.places.site(offset, line(first), line(last if last is not None else first), self.in_main)

    def wrap(self, node, before, after):
        """Puts `before` and `after` around the expression `node`."""
        if self.editable(node):
            self.edits.wrap(*span(node), before, after)

    def noted(self, node, target, before, after):
        """Puts `before` and `after` around `node`, which may set `target`.
        Inside a macro's use, which they cannot go into, the variables of
        main that `target` names are noted as lent before its statement."""
        if self.editable(node):
            self.wrap(node, before, after)
        else:
            self.unit.writes += self.named(target)

    def named(self, node):
        """The numbers of main's variables that the expression `node` names."""
        found = [] if (n := self.variable(node)) is None else [n]
        for child in node.get("inner", []):
            if isinstance(child, dict):
                found += self.named(child)
        return found

    def watched_as_one(self, node, watch):
        """Watches `node`, all of which a macro's use gives, with `watch`, as
        one: nothing goes into the use. What in it may set a variable of main
        in scope before its statement is lent there."""
        self.unit = unit = Unit(self.source.use_of(node), node)
        watch(node)
        self.unit = None
        self.lend(unit.writes)

    def lend(self, numbers):
        """Lends main's variables `numbers` that are in scope before the
        statement: what it does to them shows once it has run."""
        for number in dict.fromkeys(numbers):
            v = self.places.variables[number]
            if self.statement_at is not None and v.begin <= self.statement_at <= v.end:
                self.insert(self.statement_at, f"watch::lent({v.name}); ", Rank.MARKER)

    def marker(self, node, last=None, call=lambda s: f"reached({s.number})"):
        """A step at the start of `node`, whose lines run to `last`: the
        marker that `call` gives for its site."""
        begin, end = span(node)
        s = self.site(begin, begin, end - 1 if last is None else last)
        self.insert(begin, lambda: f"watch::{call(s)}; ", Rank.MARKER)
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
        raise Refused(offset_of(node), what or called(node.get("kind")))

    def declarations(self, node, scope_begin, form):
        """Registers the variables that `node` declares, in main, in scope
        from `scope_begin`; answers the registrations, each in `form`
        (with {call}, {index} and {name}), and the variables' numbers."""
        given, numbers = "", []
        for declaration in node.get("inner", []):
            kind = declaration.get("kind")
            if kind not in VARIABLES:
                self.declared(declaration)
                continue
            self.local(declaration)
            for child in declaration.get("inner", []):
                if child.get("kind") != "BindingDecl":
                    self.expression(child)
            if not self.in_main:
                continue
            # A structured binding's names are main's variables, each set.
            named = [declaration] if kind == "VarDecl" else [
                child for child in declaration.get("inner", []) if child.get("kind") == "BindingDecl"]
            for variable in named:
                self.value_types.check(variable)
                index = self.places.variable(
                    variable["id"],
                    variable["name"],
                    self.source.line(located(variable["loc"], "offset")),
                    scope_begin,
                    self.scopes[-1][1] if self.scopes else scope_begin,
                )
                self.scope_of[index] = self.scopes[-1] if self.scopes else (scope_begin, scope_begin)
                call = "declared_set" if declaration.get("init") or self.is_class(declaration) else "declared_unset"
                given += form.format(call=call, index=index, name=variable["name"])
                numbers.append(index)
        return given, numbers

    def local(self, declaration):
        """A variable's declaration in a function: one of a type whose size is
        known only as the program runs (an extension of C's) is refused."""
        shown = declaration.get("type", {})
        if any(VARIABLE_LENGTH.search(shown.get(key, "")) for key in ("qualType", "desugaredQualType")):
            self.refuse(declaration, "a variable-length array")

    def declared(self, declaration):
        """A declaration in a function that declares no variable: one that
        names a type, a namespace or a function runs no code. A class of the
        function's own may not have functions of its own: they would run
        unwatched."""
        kind = declaration.get("kind")
        if kind not in NAMING:
            self.refuse(declaration, f"{called(kind)} in a function")
        if kind in ("TypedefDecl", "TypeAliasDecl"):
            self.local(declaration)
        if kind == "CXXRecordDecl":
            for member in declaration.get("inner", []):
                if member.get("isImplicit"):  # the class's own name, or what the compiler writes
                    continue
                if member.get("kind") == "CXXRecordDecl":
                    self.declared(member)
                elif member.get("kind") in MEMBER_FUNCTIONS and any(
                        c.get("kind") == "CompoundStmt" for c in member.get("inner", [])):
                    self.refuse(member, "a function of a class defined in a function")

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
        once the registrations `given` are made. A condition that is a
        literal is given again after its record, for the compiler to see:
        `while (true)` stays an endless loop, and a function that returns
        from inside it does not seem to flow off its end."""
        literal = peeled(node).get("kind") if call == "outcome" else None
        kept = self.source.text[slice(*span(node))].decode() if literal in ("CXXBoolLiteralExpr", "IntegerLiteral") else ""
        # A bool, not a temporary of another type, which would hide it too.
        cast = literal == "IntegerLiteral"
        self.wrap(
            node,
            lambda: ("(" if kept else "") + ("(" + given if given else "")
            + f"watch::{call}({at.number}, (watch::before_condition({at.number}), " + ("static_cast<bool>(" if cast else ""),
            (")" if cast else "") + "))" + (")" if given else "") + (f", {kept})" if kept else ""),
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
        if not self.calls_source(node, callee):
            self.given_to_library(node, arguments)
        for argument in arguments:
            if self.lent(argument):
                self.noted(argument, argument, "watch::out_argument(", ")")

    def calls_source(self, node, callee):
        """Whether the call `node` of `callee` is made by the source's own
        code: of one of its functions, or through a pointer or an object,
        not of the library's."""
        if callee.get("kind") == "MemberExpr" and node.get("kind") == "CXXMemberCallExpr":
            declaration = callee.get("referencedMemberDecl")
        elif callee.get("kind") == "DeclRefExpr" and callee.get("referencedDecl", {}).get("kind") in FUNCTIONS:
            declaration = callee["referencedDecl"].get("id")
        else:
            return True
        return self.definitions.watched(declaration)

    def given_to_library(self, node, arguments):
        """A call of the library that is given a function or an object of
        the source may call it back, again and again (a comparator that
        std::sort calls): watch::given() around one of its arguments says
        so as the call begins, and the statement then goes on once, when
        the last call back has returned, as a debugger sees it. It goes
        around an argument that is a glvalue or an address alone: a value
        made there would be moved through it, not made in place; and not
        one that is all the call's text, as in what clang writes for a
        range-for (`*__begin` at its colon)."""
        if not any(self.gives_source(argument) for argument in arguments):
            return
        candidates = [a for a in arguments if self.gives_source(a)] + arguments
        for argument in candidates:
            if argument.get("kind") == "CXXDefaultArgExpr" or span_if_any(argument) in (None, span_if_any(node)):
                continue
            inner = peeled(argument, ("ImplicitCastExpr",))
            address = inner.get("kind") == "UnaryOperator" and inner.get("opcode") == "&"
            if (inner.get("valueCategory") in ("lvalue", "xvalue") or address) and self.editable(argument) \
                    and not braced(argument):
                self.wrap(argument, "watch::given(", ")")
                return

    def gives_source(self, node):
        """Whether the argument `node` is a function of the source, its
        address, or an object of a class of the source, an array of them or
        a pointer to one, whose functions the library may call (operator<
        for std::set)."""
        node = peeled(node, ("ImplicitCastExpr", "ParenExpr", "MaterializeTemporaryExpr", "CXXBindTemporaryExpr"))
        if node.get("kind") == "UnaryOperator" and node.get("opcode") == "&":
            node = peeled(node["inner"][0])
        if node.get("kind") == "DeclRefExpr" and self.definitions.watched(node.get("referencedDecl", {}).get("id")):
            return True
        shown = node.get("type", {})
        return any((m := OBJECT.match(shown.get(key, ""))) is not None and m[1] in self.definitions.classes
                   for key in ("qualType", "desugaredQualType"))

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
        """in >> target becomes watch::extract(in, target); inside a macro's
        use, which it cannot go into, the target is lent."""
        if self.unit is not None:
            self.unit.writes += self.named(node["inner"][2])
            self.parts(node)
            return
        self.wrap(node, "watch::extract(", ")")
        self.edits.replace(*span(node["inner"][0]), ",")
        self.expression(node["inner"][1])
        self.expression(node["inner"][2])

    # Functions.

    def watch(self):
        """Watches each function that the source defines: any of them may
        run, called by its name, through a pointer, or by the library."""
        main = {node["id"] for node in self.definitions.main}
        if self.definitions.main:
            # Where the source's types that main's variables hold are declared, the
            # header names their fields and values.
            named = self.value_types.named
            self.insert(span(self.definitions.main[0])[0], lambda: "WATCH_NAMED_TYPES " if named else "", Rank.MARKER)
        for node in self.definitions.functions:
            self.function(node, node["id"] in main)

    def function(self, node, is_main):
        """A function: each statement of its body, and each initialiser
        that a constructor writes. Each function but main gets a Frame first
        in its body: once it returns, the statement that called it goes on.
        The call itself is left as it is, so its temporaries live as in the
        program. A constructor's initialisers run before its body: the first
        to run takes its caller for the Frame (watch::entered())."""
        self.in_main = is_main
        self.source.place_uses(node)
        body = body_of(node)
        entered = False
        for initialiser in node.get("inner", []):
            if initialiser.get("kind") == "CXXCtorInitializer":
                entered = self.constructor_initialiser(node, initialiser, entered) or entered
        if not is_main:
            frame = "watch::Frame watch_frame{watch::Frame::Entered{}};" if entered else "watch::Frame watch_frame;"
            at = span(body)[0] + 1
            self.insert(at, f" {frame}" + (" " if self.source.text[at : at + 1] == b"}" else ""), Rank.BODY_BEGINS)
        self.statement(body)

    def constructor_initialiser(self, constructor, node, entered):
        """A constructor's initialiser of a base or a member, as written: a
        step at its line, first in its first argument; the first of them,
        unless one before it has (`entered`), notes the constructor's
        caller. One that clang puts in (a member's default) is the class's,
        not a step. Answers whether it has a marker."""
        value = node["inner"][0]
        where = span_if_any(value)
        if where is None or where[0] <= located(constructor["loc"], "offset"):
            return False
        first = self.first_argument(value)
        if first is not None:
            at = self.site(span(first)[0], where[0], where[1] - 1)
            enter = "" if entered else "watch::entered(), "
            self.wrap(first, lambda: f"({enter}watch::reached({at.number}), ", ")")
        self.expression(value)
        return first is not None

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
        use = self.source.use_of(node)
        block = kind == "CompoundStmt" and use is None  # braces of the source's own
        end = span(node)[1] - 1 if block else self.source.statement_end(node)
        declares = not braced and kind == "DeclStmt"
        if not braced and not block:
            self.insert(begin, "{ ", Rank.OPEN_BRACE)
            self.closing(end, begin, " }", 2)
        if closes:
            self.closes(end, begin, closes)
        if declares:
            self.closes(end, begin, (begin, end))
        if begins:
            if block:
                self.insert(begin + 1, " ", Rank.BODY_BEGINS)
            self.insert(begin + 1 if block else begin, begins, Rank.BODY_BEGINS)
        if is_statement(kind):
            method = getattr(self, kind, None)
        else:  # an expression, watched as a statement, if it is watched at all
            method = self.expression_statement if self.expression_method(kind) else None
        if method is None:
            self.refuse(node)
        outer, self.statement_at = self.statement_at, begin
        if use is None and "use" in node["range"]["begin"] and kind in HOLDING:
            self.refuse(node, f"{called(kind)} that a macro begins")
        if declares:  # its variables' scope is the braces it is given
            self.scopes.append((begin, end))
        if use is None or self.unit is not None:
            method(node)
        elif method in (self.expression_statement, self.DeclStmt):
            # A macro's use that is an expression or a declaration: its step,
            # and its variables' registration after it.
            self.watched_as_one(node, method)
        else:
            # Any other statement that a macro's use gives is one step.
            self.watched_as_one(node, self.step_of_macro)
        if declares:
            self.scopes.pop()
        self.statement_at = outer

    def step_of_macro(self, node):
        """A statement that a macro's use gives: one step, and its parts
        looked through for what is refused, the functions that it calls,
        and what it may set."""
        self.marker(node, self.source.statement_end(node) - 1)
        self.looked_through(node)

    def looked_through(self, node):
        """The parts of a statement of a macro's use, none of which has a
        marker of its own."""
        for child in node.get("inner", []):
            kind = child.get("kind") if isinstance(child, dict) else None
            if not kind:
                continue
            if is_statement(kind):
                if not hasattr(self, kind):
                    self.refuse(child)
                self.looked_through(child)
            elif kind == "VarDecl":
                self.local(child)
                for part in child.get("inner", []):
                    self.expression(part)
            elif kind.endswith("Decl"):
                self.declared(child)
            else:
                self.expression(child)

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
        if not any(d.get("kind") in VARIABLES for d in node.get("inner", [])):
            self.declarations(node, end, "")  # what it names runs no code: no step
            return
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
            if peeled(self.initialiser(declaration), ("ExprWithCleanups",)).get("kind") == "MaterializeTemporaryExpr":
                # A reference bound to a temporary: the value, which the
                # variable then keeps alive as it kept the temporary.
                shown = f"std::remove_cvref_t<{shown}>"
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
        method = self.expression_method(kind)
        if method is None:
            self.refuse(node)
        if self.unit is None and self.source.use_of(node) is not None:
            self.watched_as_one(node, method)
        else:
            method(node)

    def expression_method(self, kind):
        """The method that watches an expression of `kind`, or None."""
        return None if is_statement(kind) or not kind[:1].isupper() else getattr(self, kind, None)

    def known(self, node):
        """An expression that the compiler evaluates, or never runs (the
        operand of sizeof): nothing of it is watched."""

    def parts(self, node):
        """An expression that needs nothing of its own: its parts are watched."""
        for child in node.get("inner", []):
            self.expression(child)

    # Names, and values read through them.
    DeclRefExpr = MemberExpr = ArraySubscriptExpr = PredefinedExpr = CXXThisExpr = SourceLocExpr = parts

    # Literals; NULL is GNUNullExpr.
    IntegerLiteral = FloatingLiteral = CharacterLiteral = StringLiteral = ImaginaryLiteral = parts
    CXXBoolLiteralExpr = CXXNullPtrLiteralExpr = UserDefinedLiteral = GNUNullExpr = FixedPointLiteral = parts

    # Operators that set no variable but one already set, or none.
    UnaryOperator = CompoundAssignOperator = ConditionalOperator = CXXRewrittenBinaryOperator = parts

    # Conversions.
    ImplicitCastExpr = CXXStaticCastExpr = CStyleCastExpr = CXXFunctionalCastExpr = parts
    CXXConstCastExpr = CXXReinterpretCastExpr = CXXDynamicCastExpr = BuiltinBitCastExpr = CXXTypeidExpr = parts

    # What clang wraps around an expression, or puts in for one.
    ParenExpr = ExprWithCleanups = MaterializeTemporaryExpr = CXXBindTemporaryExpr = ConstantExpr = parts
    SubstNonTypeTemplateParmExpr = OpaqueValueExpr = ArrayInitLoopExpr = ArrayInitIndexExpr = parts
    CXXDefaultArgExpr = CXXDefaultInitExpr = ImplicitValueInitExpr = parts

    # Objects made.
    CXXConstructExpr = CXXTemporaryObjectExpr = InitListExpr = CXXScalarValueInitExpr = parts
    CXXStdInitializerListExpr = ParenListExpr = parts

    # The free store.
    CXXNewExpr = CXXDeleteExpr = parts

    # What is known as the program is compiled, or is never run.
    UnaryExprOrTypeTraitExpr = CXXNoexceptExpr = TypeTraitExpr = ArrayTypeTraitExpr = ExpressionTraitExpr = known
    ConceptSpecializationExpr = RequiresExpr = OffsetOfExpr = known

    def BinaryOperator(self, node):
        if node.get("opcode") == "=" and self.bit_field(node["inner"][0]):
            # No reference binds to a bit-field: the variables of main that
            # hold it are lent before the statement, as to a call.
            self.lend(self.named(node["inner"][0]))
        elif node.get("opcode") == "=":
            self.noted(node, node["inner"][0], "watch::assigned(", ")")
        self.parts(node)

    def bit_field(self, node):
        """Whether the expression `node`, within its parentheses, names a
        bit-field of the source's."""
        while node.get("kind") == "ParenExpr":
            node = node["inner"][0]
        return node.get("kind") == "MemberExpr" and node.get("referencedMemberDecl") in self.definitions.bit_fields

    def CallExpr(self, node):
        self.call(node, node.get("inner", [])[1:])
        self.parts(node)

    CXXMemberCallExpr = CallExpr

    def CXXOperatorCallExpr(self, node):
        if self.extraction(node):
            self.extract(node)
        else:
            self.CallExpr(node)
