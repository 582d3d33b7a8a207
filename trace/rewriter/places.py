# SPDX-License-Identifier: MIT
"""The places of the record: the sites, each a marker's place, and main's
variables with where each is in scope; and the two files that list them,
the header that the watched copy includes first and the description, for
the page."""
import bisect
import json


class Site:
    def __init__(self, offset, first, last, in_main):
        self.offset = offset  # where in the source: sites are numbered in this order
        self.first, self.last = first, last  # the lines that its step shows
        self.in_main = in_main
        self.number = None


class Variable:
    def __init__(self, id, name, line, begin, end):
        self.id = id  # clang's, of its declaration
        self.name, self.line = name, line
        self.begin, self.end = begin, end  # the offsets of its scope


class Places:
    def __init__(self):
        self.sites = []
        self.variables = []  # main's, in the order of their declarations

    def site(self, offset, first, last, in_main):
        s = Site(offset, first, last, in_main)
        self.sites.append(s)
        return s

    def variable(self, id, name, line, begin, end):
        """Adds a variable of main; answers its number."""
        self.variables.append(Variable(id, name, line, begin, end))
        return len(self.variables) - 1

    def number_of(self, id):
        """The number of the variable of main whose declaration is `id`, or None."""
        for index, v in enumerate(self.variables):
            if v.id == id:
                return index
        return None

    def number(self):
        """Numbers the sites in the order of the source, as the markers name them."""
        self.sites.sort(key=lambda s: s.offset)
        for number, s in enumerate(self.sites):
            s.number = number

    def scope(self, v):
        """The first and last sites at which variable `v` is in scope."""
        offsets = [s.offset for s in self.sites]
        return bisect.bisect_left(offsets, v.begin), bisect.bisect_left(offsets, v.end) - 1

    def header(self, named_types=None):
        """The header of the watched copy: the sites, and main's variables;
        and `named_types`, the text that names the source's own types."""
        sites = ",\n\t".join(f"{{{s.first}, {s.last}, {int(s.in_main)}}}" for s in self.sites) or "{0, 0, 0}"
        names = []
        for v in self.variables:
            first, last = self.scope(v)
            names.append(f'{{"{v.name}", {v.line}, {first}, {last}}}')
        names = ",\n\t".join(names) or '{"", 0, 1, 0}'
        return (
            "// Made by trace/rewriter/watch.py: the places of the markers in this\n"
            "// program's watched copy, and main's variables with where each is in scope.\n"
            f"#define WATCH_SITES {max(len(self.sites), 1)}\n"
            f"#define WATCH_VARIABLES {max(len(self.variables), 1)}\n"
            f"#define WATCH_VARIABLE_COUNT {len(self.variables)}\n"
            '#include "watch.hpp"\n'
            'extern "C" {\n'
            f"const watch::Site watch_sites[WATCH_SITES] = {{\n\t{sites}}};\n"
            f"const watch::Variable watch_variables[WATCH_VARIABLES] = {{\n\t{names}}};\n"
            "}\n"
            + (named_types or "")
        )

    def description(self):
        """The description, JSON: main's variables in their order, each with
        the line of its declaration."""
        return json.dumps([{"name": v.name, "line": v.line} for v in self.variables]) + "\n"
