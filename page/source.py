# SPDX-License-Identifier: MIT
"""Writes a program's C++ source as a part of the web page: highlighted by
Pygments' C++ lexer, a line to an element, which the page numbers, and the
list of main's variables (VARIABLES, which watch.py writes), whose values
the page shows as the program runs. Given the other program of its pair, it
marks the lines that differ from the other's and says so in one line, with
a link to the other, to the first difference, and to the two side by
side.

    python3 source.py NAME SOURCE VARIABLES OUTPUT [OTHER_NAME OTHER_SOURCE OTHER_DESCRIPTION]

The element's text is the source, byte for byte: the numbers are drawn by
the style sheet, and are not copied with a selection.
"""
import difflib
import html
import json
import pathlib
import sys

from pygments.lexers import CppLexer
from pygments.token import STANDARD_TYPES, Comment, Keyword, Name, Number, String

# The kinds of token that the style sheet colours, each by the class that
# Pygments gives it; the most particular first. Any other token is plain.
STYLED = [Comment.PreprocFile, Comment.Preproc, Comment, Keyword, Name.Function, String.Escape, String, Number]


def style_of(token):
    for kind in STYLED:
        if token in kind:
            return STANDARD_TYPES[kind]
    return None


def highlighted_lines(text):
    """The source's lines as HTML, each without its line end; a token that
    spans lines is closed at each line's end and opened on the next."""
    lines = [[]]
    for token, value in CppLexer(stripnl=False, ensurenl=False).get_tokens(text):
        style = style_of(token)
        for i, part in enumerate(value.split("\n")):
            if i:
                lines.append([])
            if part:
                lines[-1].append((style, part))
    out = []
    for tokens in lines:
        html_line = ""
        # Neighbouring tokens of one style are one element.
        merged = []
        for style, part in tokens:
            if merged and merged[-1][0] == style:
                merged[-1][1] += part
            else:
                merged.append([style, part])
        for style, part in merged:
            part = html.escape(part, quote=False)
            html_line += f'<span class="{style}">{part}</span>' if style else part
        out.append(html_line)
    return out


def differing(lines, others):
    """The indexes of `lines` that are not in a block they share with `others`."""
    same = set()
    for block in difflib.SequenceMatcher(None, lines, others, autojunk=False).get_matching_blocks():
        same.update(range(block.a, block.a + block.size))
    return [i for i in range(len(lines)) if i not in same]


def first_code(lines, marked):
    """The first of the `marked` lines that holds code, not a comment alone;
    the first marked line if none does."""
    code = [i for i in sorted(marked) if lines[i].strip() and not lines[i].strip().startswith(("//", "/*", "*"))]
    return (code or sorted(marked))[0]


def main(name, source, variables, output, other=None, other_source=None, other_description=None):
    text = pathlib.Path(source).read_text(encoding="utf-8")
    lines = text.split("\n")
    # The last line's end ends the text; it starts no line of its own.
    ends = text.endswith("\n")
    if ends:
        lines.pop()
    shown = highlighted_lines(text)[: len(lines)]
    marked = set()
    me = html.escape(name)
    parts = [f'<h3 id="{me}-source">{html.escape(pathlib.Path(source).name)}</h3>']
    if other:
        others = pathlib.Path(other_source).read_text(encoding="utf-8").split("\n")
        marked = set(differing(lines, others))
        them = html.escape(other)
        parts.append(
            f'<p class="pair">{me} shares {len(lines) - len(marked)} of its {len(lines)} lines with '
            f'<a class="other" href="?program={them}">{them}</a><span class="about"> ({html.escape(other_description)})</span>; '
            f"the {len(marked)} marked lines differ. "
            f'<a class="jump" href="#{me}-line-{first_code(lines, marked) + 1}">Jump to the differences</a> '
            f'<a class="compare" href="?program={me}&amp;with={them}">Compare with {them}</a></p>'
        )
    body = ""
    for i, line in enumerate(shown):
        tag = "mark" if i in marked else "span"
        end = "\n" if ends or i + 1 < len(shown) else ""
        body += f'<{tag} class="line" id="{me}-line-{i + 1}" data-line="{i + 1}">{line}{end}</{tag}>'
    code = f'<pre tabindex="0"><code>{body}</code></pre>'
    # main's variables, in the order that the watched program numbers them,
    # each with where it is declared; the page fills in their values. Each
    # name and value stand in a group of their own, which the page lays out.
    # Each value is labelled with its name too, for a screen reader that
    # reaches it alone.
    values = "".join(
        f'<div class="value"><dt>{html.escape(v["name"])} <span class="declared">line {v["line"]}</span></dt>'
        f'<dd><span class="label">{html.escape(v["name"])} is </span>'
        f'<span data-variable="{html.escape(v["name"])}">not set</span></dd></div>'
        for v in json.loads(pathlib.Path(variables).read_text(encoding="utf-8"))
    )
    parts.append(
        f'<div class="code">{code}\n<section class="values" tabindex="0" aria-label="Values of {me}\'s variables">'
        f"<h4>Values</h4><dl>{values}</dl></section></div>"
    )
    pathlib.Path(output).write_text("\n".join(parts) + "\n", encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) not in (5, 8):
        sys.exit("usage: source.py NAME SOURCE VARIABLES OUTPUT [OTHER_NAME OTHER_SOURCE OTHER_DESCRIPTION]")
    main(*sys.argv[1:])
