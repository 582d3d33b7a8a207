# SPDX-License-Identifier: MIT
"""A construct that the trace does not support, and where it is: the
rewriter stops with FILE:LINE: <what> is not supported by the trace."""


class Refused(Exception):
    def __init__(self, at, what):
        super().__init__(what)
        self.at = at  # the offset in the source, or None
        self.what = what
