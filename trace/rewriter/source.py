# SPDX-License-Identifier: MIT
"""The source being watched, as bytes: where its lines start, where a
node of clang's syntax tree lies in it, and the few tokens that the tree
does not place."""
import bisect

from refused import Refused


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
        raise Refused(offset_of(node), f"{node.get('kind')} with no place in the source")
    return s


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

    def statement_end(self, node):
        """Where the statement `node` ends: its semicolon included."""
        end = span(node)[1]
        text = self.text
        if text[end - 1 : end] == b"}":
            return end
        at = end
        while at < len(text):
            if text[at : at + 1].isspace():
                at += 1
            elif text[at : at + 2] == b"//":
                at = text.index(b"\n", at)
            elif text[at : at + 2] == b"/*":
                at = text.index(b"*/", at) + 2
            else:
                break
        return at + 1 if text[at : at + 1] == b";" else end

    def head_end(self, node):
        """Where the parenthesis after the keyword that begins `node` closes:
        the last byte of its head."""
        text = self.text
        at = text.index(b"(", span(node)[0])
        depth = 0
        while True:
            c = text[at : at + 1]
            if text[at : at + 2] == b"//":
                at = text.index(b"\n", at)
                continue
            if text[at : at + 2] == b"/*":
                at = text.index(b"*/", at) + 2
                continue
            if c in (b'"', b"'"):
                at += 1
                while text[at : at + 1] != c:
                    at += 2 if text[at : at + 1] == b"\\" else 1
            elif c == b"(":
                depth += 1
            elif c == b")":
                depth -= 1
                if depth == 0:
                    return at
            at += 1
