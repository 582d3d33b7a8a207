# SPDX-License-Identifier: MIT
"""The source being watched, as bytes: where its lines start, where a
node of clang's syntax tree lies in it, and the few tokens that the tree
does not place. clang gives where each node begins and ends, and the
length of the token there; a statement's semicolon and the parentheses of
a head are the first token past the blanks (spaces and comments) after
what it places, which is all the lexing done here."""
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
