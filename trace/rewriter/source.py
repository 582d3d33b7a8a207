# SPDX-License-Identifier: MIT
"""The source being watched, as bytes: where its lines start, where a
node of clang's syntax tree lies in it, and the few tokens that the tree
does not place. clang gives where each node begins and ends, and the
length of the token there; a statement's semicolon and the parentheses of
a head are the first token past the blanks (spaces and comments) after
what it places. Where a macro's expansion gives a node, clang places it at
the macro's name; the use of a function-like macro runs on to the
parenthesis that closes its arguments. Those and the literals that may
hold parentheses are all the lexing done here."""
import bisect

from refused import Refused, called


def located(location, key):
    """A location's `key` (offset, tokLen); that of a macro's expansion."""
    if key in location:
        return location[key]
    return location.get("expansionLoc", {}).get(key)


def span_if_any(node):
    """The bytes of the source that `node` covers: [begin, end), or None."""
    r = node.get("range", {})
    begin, end = located(r.get("begin", {}), "offset"), located(r.get("end", {}), "offset")
    if begin is None or end is None:
        return None
    return begin, end + located(r["end"], "tokLen")


def span(node):
    """The bytes of the source that `node` covers: [begin, end)."""
    s = span_if_any(node)
    if s is None:
        raise Refused(offset_of(node), f"{called(node.get('kind'))} with no place in the source")
    return s


def first_token_end(node):
    """Where the first token of `node` ends."""
    begin = node["range"]["begin"]
    return located(begin, "offset") + located(begin, "tokLen")


def offset_of(node):
    """Where `node` begins, or None."""
    s = span_if_any(node)
    return s[0] if s else None


class Source:
    def __init__(self, text):
        self.text = text
        self.starts = [0]  # where each line starts
        for i, byte in enumerate(text):
            if byte == ord("\n"):
                self.starts.append(i + 1)

    def line(self, at):
        """The line of the byte at offset `at`, from 1."""
        return bisect.bisect_right(self.starts, at)

    def place_uses(self, node):
        """Places each location in `node` that a macro's expansion gives at
        the whole use of the macro, and notes the use there: a macro's use
        is one unit, that edits may go around but never into."""
        if isinstance(node, list):
            for child in node:
                self.place_uses(child)
        elif isinstance(node, dict):
            expansion = node.get("expansionLoc")
            if isinstance(expansion, dict) and "offset" in expansion and "offset" not in node:
                begin = expansion["offset"]
                end = self.use_end(begin, expansion["tokLen"])
                node.update(offset=begin, tokLen=end - begin, use=(begin, end))
            for child in node.values():
                if isinstance(child, (dict, list)):
                    self.place_uses(child)

    @staticmethod
    def use_of(node):
        """The use of a macro, [begin, end), that gives all of `node`; or
        None, where some of it is the source's own."""
        r = node.get("range", {})
        use = r.get("begin", {}).get("use")
        return use if use is not None and r.get("end", {}).get("use") == use else None

    def use_end(self, begin, length):
        """Where the use of the macro named at `begin` ends: past the
        parenthesis that closes its arguments, if a "(" follows its name."""
        at = self.blanks_end(begin + length)
        if self.text[at : at + 1] != b"(":
            return begin + length
        depth = 0
        while at < len(self.text):
            if (past := self.blanks_end(at)) != at:
                at = past
                continue
            c = self.text[at : at + 1]
            # A quote after a digit separates digits (1'000).
            if c == b'"' or c == b"'" and not self.text[at - 1 : at].isdigit():
                at = self.literal_end(at)
                continue
            if c == b"(":
                depth += 1
            elif c == b")":
                depth -= 1
                if depth == 0:
                    return at + 1
            at += 1
        return begin + length

    def literal_end(self, at):
        """Past the string or character literal that begins at `at`."""
        quote, at = self.text[at : at + 1], at + 1
        while at < len(self.text) and self.text[at : at + 1] not in (quote, b"\n"):
            at += 2 if self.text[at : at + 1] == b"\\" else 1
        return at + 1

    def blanks_end(self, at):
        """Where the blanks from `at` end: spaces, and comments."""
        text = self.text
        while at < len(text):
            if text[at : at + 1].isspace():
                at += 1
            elif text[at : at + 2] == b"//":
                end = text.find(b"\n", at)
                at = len(text) if end < 0 else end
            elif text[at : at + 2] == b"/*":
                end = text.find(b"*/", at + 2)
                at = len(text) if end < 0 else end + 2
            else:
                break
        return at

    def statement_end(self, node):
        """Where the statement `node` ends: its semicolon included."""
        end = span(node)[1]
        if self.text[end - 1 : end] == b"}":
            return end
        at = self.blanks_end(end)
        return at + 1 if self.text[at : at + 1] == b";" else end

    def closing_parenthesis(self, at):
        """The ")" that comes first from `at`, past blanks and semicolons; or
        None, where something else comes first."""
        while True:
            at = self.blanks_end(at)
            c = self.text[at : at + 1]
            if c != b";":
                return at if c == b")" else None
            at += 1

    def opening_parenthesis_end(self, at):
        """Past the "(" that comes first from `at`, past blanks; or `at`,
        where something else comes first."""
        begin = self.blanks_end(at)
        return begin + 1 if self.text[begin : begin + 1] == b"(" else at
