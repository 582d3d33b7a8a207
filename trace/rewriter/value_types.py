# SPDX-License-Identifier: MIT
"""Which types of main's variables the record can show (runtime/show.hpp),
judged from clang's text of each type; and, for the header, the fields of
the source's own structs and the names of its enums' values that those
variables hold, which C++ cannot find by itself.

A type is shown if it is a number, a bool or a character; a std::string
or a std::string_view; a pointer; an array, std::vector, std::array,
std::set or std::map of types shown, or a std::pair of two; an enum of
the source; or a struct of the source: an aggregate with no base and no
anonymous member, whose fields are all of types shown. Any other is
refused at the declaration."""
import re

from refused import Refused
from source import located

# The numbers, as clang writes their types, and the names that the library
# gives them.
NUMBERS = {
    "bool", "char", "signed char", "unsigned char", "wchar_t", "char8_t", "char16_t", "char32_t", "short",
    "unsigned short", "int", "unsigned int", "long", "unsigned long", "long long", "unsigned long long",
    "float", "double", "long double",
}
NUMBER_NAMES = {"size_t", "ptrdiff_t", "intmax_t", "uintmax_t", "intptr_t", "uintptr_t"} | {
    f"{sign}int{kind}{bits}_t" for sign in ("", "u") for kind in ("", "_least", "_fast") for bits in (8, 16, 32, 64)
}
# The library's texts, by the names that it gives them.
TEXTS = {"std::string", "std::string_view"}
# A member type of the library's containers that is a number.
NUMBER_MEMBERS = {"size_type", "difference_type"}
BUILTIN_WORDS = {"unsigned", "signed", "short", "long", "int", "char", "bool", "float", "double", "void", "wchar_t",
                 "char8_t", "char16_t", "char32_t", "__int128"}
KEYWORDS = {"struct", "class", "enum", "union", "typename"}
QUALIFIERS = {"const", "volatile", "restrict", "__restrict"}
# The library's templates that are shown: the arguments shown of each, the
# rest (a comparison, an allocator) not.
CONTAINERS = {"std::vector": 1, "std::array": 1, "std::set": 1, "std::map": 2, "std::pair": 2}
# Inline namespaces of the library, which clang may write.
LIBRARY_INLINE = {"__1", "__cxx11"}

TOKEN = re.compile(
    r"\s*(\((?:anonymous namespace|unnamed[^)]*|lambda at [^)]*)\)|[A-Za-z_][A-Za-z_0-9]*|::|&&|-?[0-9]+[A-Za-z]*|.)"
)


class NotParsed(Exception):
    pass


class Name:
    """A named type: its components, the last with its template arguments."""

    def __init__(self, components, arguments):
        self.components = [c for c in components if c not in LIBRARY_INLINE]
        self.arguments = arguments  # of the last component, or None
        self.text = "::".join(self.components)


class Pointer:
    def __init__(self, target):
        self.target = target


class Reference:
    def __init__(self, target):
        self.target = target


class Array:
    def __init__(self, element, bound):
        self.element, self.bound = element, bound  # the bound a number, or None


class Function:
    pass


class Value:
    """A template argument that is a value, not a type."""


class Parser:
    """Reads clang's text of a type: a name or builtin words with their
    qualifiers, then pointers, references, array bounds and parameters."""

    def __init__(self, text):
        self.tokens = [t for t in TOKEN.findall(text) if t.strip()]
        self.at = 0

    def peek(self, ahead=0):
        at = self.at + ahead
        return self.tokens[at] if at < len(self.tokens) else None

    def take(self, expected=None):
        token = self.peek()
        if token is None or expected is not None and token != expected:
            raise NotParsed(expected)
        self.at += 1
        return token

    def whole(self):
        parsed = self.type()
        if self.peek() is not None:
            raise NotParsed(self.peek())
        return parsed

    def type(self):
        parsed = self.declarator(self.base())
        return parsed

    def base(self):
        words = []
        while self.peek() in QUALIFIERS or self.peek() in KEYWORDS:
            self.take()
        if self.peek() in BUILTIN_WORDS:
            while self.peek() in BUILTIN_WORDS or self.peek() in QUALIFIERS:
                word = self.take()
                if word not in QUALIFIERS:
                    words.append(word)
            return Name([" ".join(words)], None)
        components, arguments = [], None
        if self.peek() == "::":
            self.take()
        while True:
            token = self.take()
            if not (token[0].isalpha() or token[0] in "_("):
                raise NotParsed(token)
            components.append(token)
            arguments = None
            if self.peek() == "<":
                arguments = self.arguments()
            if self.peek() != "::":
                break
            self.take()
        while self.peek() in QUALIFIERS:
            self.take()
        return Name(components, arguments)

    def arguments(self):
        self.take("<")
        found = []
        while self.peek() != ">":
            if self.peek()[0].isdigit() or self.peek()[0] == "-" or self.peek() in ("true", "false"):
                self.take()
                found.append(Value())
            else:
                found.append(self.type())
            if self.peek() == ",":
                self.take()
            elif self.peek() != ">":
                raise NotParsed(self.peek())
        self.take(">")
        return found

    def declarator(self, parsed):
        while self.peek() in ("*", "&", "&&") or self.peek() in QUALIFIERS:
            token = self.take()
            if token == "*":
                parsed = Pointer(parsed)
            elif token in ("&", "&&"):
                parsed = Reference(parsed)
        if self.peek() == "(" and self.peek(1) in ("*", "&", "&&"):
            # A pointer or a reference to an array or a function: what is
            # in the parentheses applies last.
            self.take("(")
            inner = []
            while self.peek() != ")":
                inner.append(self.take())
            self.take(")")
            parsed = self.suffixes(parsed)
            for token in inner:
                if token == "*":
                    parsed = Pointer(parsed)
                elif token in ("&", "&&"):
                    parsed = Reference(parsed)
            return parsed
        return self.suffixes(parsed)

    def suffixes(self, parsed):
        bounds = []
        while self.peek() == "[":
            self.take("[")
            bound = None
            while self.peek() != "]":
                token = self.take()
                bound = int(token) if bound is None and token.isdigit() else "variable"
            self.take("]")
            bounds.append(bound)
        for bound in reversed(bounds):
            parsed = Array(parsed, bound if isinstance(bound, int) else None)
        if self.peek() == "(":
            depth = 0
            while True:
                token = self.take()
                depth += {"(": 1, ")": -1}.get(token, 0)
                if depth == 0:
                    break
            while self.peek() in QUALIFIERS or self.peek() in ("noexcept", "&", "&&"):
                self.take()
            return Function()
        return parsed


def key_of(scope, name):
    """A type's name as clang writes it: with the namespaces and structs
    around it, an anonymous namespace as `(anonymous namespace)`, an inline
    one left out."""
    parts = []
    for node in scope:
        if node.get("kind") == "NamespaceDecl":
            if node.get("isInline"):
                continue
            parts.append(node.get("name") or "(anonymous namespace)")
        else:
            parts.append(node.get("name", ""))
    return "::".join(parts + [name])


def spelling_of(key):
    """How C++ names the type from the top: an anonymous namespace's names
    are found through it."""
    return "::" + "::".join(part for part in key.split("::") if part != "(anonymous namespace)")


def type_text(node):
    """clang's text of a declaration's type, its sugar taken off where clang says."""
    written = node.get("type", {})
    return written.get("desugaredQualType", written.get("qualType", ""))


class ValueTypes:
    """The types of the source, and what the record can show of them."""

    def __init__(self, types):
        self.records, self.enums, self.aliases = {}, {}, {}
        for scope, node in types:
            if not node.get("name"):
                continue
            key = key_of(scope, node["name"])
            hidden = any(n.get("access") in ("private", "protected") for n in (*scope, node))
            if node["kind"] == "CXXRecordDecl":
                if node.get("completeDefinition"):
                    self.records[key] = (node, hidden)
            elif node["kind"] == "EnumDecl":
                if any(c.get("kind") == "EnumConstantDecl" for c in node.get("inner", [])):
                    self.enums[key] = (node, hidden)
            else:
                self.aliases[key] = type_text(node)
        self.shown = {}  # key: whether shown, for records being judged or judged
        self.named = []  # the keys of the structs and enums that the header names, in order

    def check(self, declaration):
        """Refuses a variable of main whose type the record cannot show. A
        name of a structured binding has the type of what it names, which
        clang gives it as its one part."""
        typed = declaration
        if declaration.get("kind") == "BindingDecl" and declaration.get("inner"):
            typed = declaration["inner"][0]
        if not self.text_shown(type_text(typed)):
            written = typed.get("type", {}).get("qualType", "?")
            raise Refused(located(declaration["loc"], "offset"), f"a variable of type {written}")

    def text_shown(self, text):
        try:
            parsed = Parser(text).whole()
        except (NotParsed, ValueError):
            return False
        return self.type_shown(parsed)

    def type_shown(self, parsed):
        if isinstance(parsed, Reference):
            return self.type_shown(parsed.target)
        if isinstance(parsed, Pointer):
            return not isinstance(parsed.target, Function)
        if isinstance(parsed, Array):
            return parsed.bound is not None and self.type_shown(parsed.element)
        if isinstance(parsed, Name):
            return self.name_shown(parsed)
        return False

    def find(self, table, name):
        """The key of `table` that names the type `name`: the same, or the
        one that it ends, as clang writes a name as the source does."""
        if name in table:
            return name
        ends = [key for key in table if key.endswith("::" + name)]
        return ends[0] if len(ends) == 1 else None

    def name_shown(self, name):
        text, arguments = name.text, name.arguments
        if arguments is None:
            if text in NUMBERS or text.removeprefix("std::") in NUMBER_NAMES or text in TEXTS:
                return True
            if name.components[0] == "std" and name.components[-1] in NUMBER_MEMBERS:
                return True
        if text in ("std::basic_string", "std::basic_string_view"):
            # Of char, with the library's traits and allocator.
            return [a.text if isinstance(a, Name) else None for a in arguments] in (
                ["char"], ["char", "std::char_traits"], ["char", "std::char_traits", "std::allocator"])
        if text in CONTAINERS:
            shown = arguments[: CONTAINERS[text]]
            return len(shown) == CONTAINERS[text] and all(
                not isinstance(a, Value) and self.type_shown(a) for a in shown)
        if arguments is not None:
            return False
        enum = self.find(self.enums, text)
        if enum is not None:
            return self.name_enum(enum)
        record = self.find(self.records, text)
        if record is not None:
            return self.record_shown(record)
        alias = self.find(self.aliases, text)
        if alias is not None:
            target, self.aliases[alias] = self.aliases[alias], ""  # an alias of itself is not shown
            shown = self.text_shown(target)
            self.aliases[alias] = target
            return shown
        return False

    def name_enum(self, key):
        if self.enums[key][1]:
            return False
        if key not in self.named:
            self.named.append(key)
        return True

    def record_shown(self, key):
        if key in self.shown:
            return self.shown[key]  # true while it is judged: a struct may hold a vector of itself
        node, hidden = self.records[key]
        self.shown[key] = True
        data = node.get("definitionData", {})
        inner = node.get("inner", [])
        fields = [c for c in inner if c.get("kind") == "FieldDecl"]
        shown = (
            not hidden
            and node.get("tagUsed") != "union"
            and data.get("isAggregate", False)
            and not node.get("bases")
            and not any(c.get("kind") == "IndirectFieldDecl" for c in inner)
            and all(f.get("name") for f in fields)
            and all(self.text_shown(type_text(f)) for f in fields)
        )
        self.shown[key] = shown
        if shown and key not in self.named:
            self.named.append(key)
        return shown

    def header(self):
        """The header's definition of WATCH_NAMED_TYPES, which the copy
        writes before main: the fields of each struct that main's variables
        hold, and the names of the values of each enum, where each type is
        declared. None if there are none."""
        if not self.named:
            return None
        lines = []
        for key in self.named:
            spelled = spelling_of(key)
            lines.append(f"template <> struct watch::Named<{spelled}> {{")
            lines.append("\tstatic constexpr bool known = true;")
            if key in self.enums:
                node = self.enums[key][0]
                scoped = node.get("scopedEnumTag") is not None
                names = [c["name"] for c in node["inner"] if c.get("kind") == "EnumConstantDecl"]
                shown = [f"{node['name']}::{n}" if scoped else n for n in names]
                values = ", ".join(f'{{{spelled}::{n}, "{s}"}}' for n, s in zip(names, shown))
                lines.append(f"\tstatic constexpr watch::Name<{spelled}> names[] = {{{values}}};")
            else:
                fields = [c["name"] for c in self.records[key][0]["inner"] if c.get("kind") == "FieldDecl"]
                lines.append("\ttemplate <class T> static void show(watch::Text &t, const T &v)")
                lines.append("\t{")
                lines.append(f"\t\twatch::Elements fields(t, {len(fields)});")
                lines += [f'\t\tfields.field("{f}", v.{f});' for f in fields]
                lines.append("\t\tfields.end();")
                lines.append("\t}")
            lines.append("};")
        body = " \\\n".join("\t" + line for line in lines)
        return (
            "// The fields of the source's structs, and the names of its enums' values,\n"
            "// that main's variables hold: the copy writes this before main, where\n"
            "// they are all declared.\n"
            f"#define WATCH_NAMED_TYPES \\\n{body}\n"
        )
