# SPDX-License-Identifier: MIT
"""The edits that make the watched copy from the source: texts inserted at
offsets, and a few bytes replaced, all applied in one pass at the end."""
import enum


class Rank(enum.IntEnum):
    """The order of what goes in at one offset."""

    CLOSE_PARENTHESIS = 0  # inner before outer
    REGISTRATION = 1  # after a declaration
    CLOSE_BRACE = 2  # the ends of what began before, inner first (Visitor.closing())
    OPEN_BRACE = 3
    BODY_BEGINS = 4  # what a body does first
    MARKER = 5
    OPEN_PARENTHESIS = 6  # outer before inner


class Edits:
    def __init__(self):
        # (offset, rank, order, text), the text a string or a function that
        # gives it once the sites are numbered. Equal offsets and ranks go
        # by `order`, then in the order they were made.
        self.inserted = []
        self.replaced = {}  # offset: (end, text)
        self.wraps = 0

    def insert(self, at, text, rank, order=(0, 0)):
        self.inserted.append((at, rank, order, text))

    def wrap(self, begin, end, before, after):
        """Puts `before` and `after` around the bytes [begin, end): of two
        wraps that begin or end at one offset, the longer is outside, and
        of two alike the first made."""
        self.wraps += 1
        self.insert(begin, before, Rank.OPEN_PARENTHESIS, (-end, self.wraps))
        self.insert(end, after, Rank.CLOSE_PARENTHESIS, (-begin, -self.wraps))

    def replace(self, begin, end, text):
        self.replaced[begin] = (end, text)

    def render(self, text):
        """The source `text`, as bytes, with the edits made."""
        out = bytearray()
        done = 0
        for at, _, _, inserted in sorted(self.inserted, key=lambda i: (i[0], i[1], i[2])):
            while True:
                pending = [r for r in self.replaced if done <= r < at]
                if not pending:
                    break
                r = min(pending)
                out += text[done:r] + self.replaced[r][1].encode()
                done = self.replaced[r][0]
            given = inserted() if callable(inserted) else inserted
            out += text[done:at] + given.encode()
            done = at
        for r in sorted(o for o in self.replaced if o >= done):
            out += text[done:r] + self.replaced[r][1].encode()
            done = self.replaced[r][0]
        out += text[done:]
        return bytes(out)
