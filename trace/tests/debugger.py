# SPDX-License-Identifier: MIT
"""Runs inside gdb: what a program does, as a debugger sees it, for the
oracle (oracle.py) to compare with the page's record.

    gdb -batch -nx -x debugger.py --args PROGRAM

The environment says the rest: ORACLE_SOURCE, the program's source;
ORACLE_INPUT, a file of its answers; ORACLE_FIFO, a FIFO that becomes its
standard input; ORACLE_OUT, where the answers' accounts go, as JSON lines.

The first line gives the source's lines that have code, and the rows of
its line table, an address each: the row's line, whether it is in main,
and whether it is a function's first address. Then an account for each
answer: its events in order, and where the program waits and the values of
main's variables there; the last account, after the last read, gives the
exit status instead, or `cut` for a run too long to judge.

A breakpoint at every row notes each hit: the row, the frame pointer
(which tells one call from another), and, in main, main's variables in
scope, shown as the page shows them, unless they are those of the hit in
main before. Standard output is unbuffered, and each write to standard
output or error is an event too, with its bytes (as Latin-1 text) and the
frame pointer of the call of the source's that wrote it, after the hit of
the line that wrote it. Standard input is a FIFO that this script writes
an answer at a time, at each read of descriptor 0: so the events between
two reads are one answer's.
"""
import json
import math
import os
import pathlib
import struct
import sys

import gdb

source = pathlib.Path(os.environ["ORACLE_SOURCE"]).resolve()
answers = pathlib.Path(os.environ["ORACLE_INPUT"]).read_bytes().splitlines(keepends=True)
out = open(os.environ["ORACLE_OUT"], "w")
events = []
hits = 0
last_values = None
# The hits after which a run stops, too long to judge in good time.
HIT_LIMIT = int(os.environ.get("ORACLE_HIT_LIMIT", 12000))
# The numbers of the system calls read and write on x86-64.
READ, WRITE = 0, 1


# The record's limit on a value's text, in bytes, the mark of a cut, and
# the room kept for the digits of a count of what a cut left out
# (runtime/record.hpp, runtime/show.hpp).
TEXT_LIMIT = 160
CUT = "\u2026".encode()
COUNT_DIGITS = 10


class Text:
    """A value's text as it is made, as show.hpp's Text: bytes within
    `limit`, each addition whole or left out, which cuts the text."""

    def __init__(self, limit=TEXT_LIMIT):
        self.data, self.limit, self.cut = bytearray(), limit, False

    def room(self):
        return self.limit - len(self.data)

    def add(self, data):
        data = data.encode() if isinstance(data, str) else bytes(data)
        if self.cut or len(data) > self.room():
            self.cut = True
        else:
            self.data += data


def part_of(t, kept):
    """A part for `t` that leaves `kept` bytes of its room free."""
    return Text(max(t.room() - kept, 0))


class Elements:
    """Elements in braces, each whole while it fits, the rest counted, as
    show.hpp's Elements."""

    def __init__(self, t, count, opening="{"):
        self.t, self.count, self.index = t, count, 0
        t.add(opening)

    def next(self, write):
        t = self.t
        if t.cut:
            return
        separator = ", " if self.index else ""
        count_room = len(b", " + CUT + b" ") + COUNT_DIGITS + len(" more}")
        part = part_of(t, len(separator) + count_room)
        write(part)
        self.index += 1
        if not part.cut:
            t.add(separator)
            t.add(part.data)
            return
        left = self.count - self.index + 1
        if self.index in (1, self.count) and part.data:
            t.add(separator)
            t.add(part.data)
            separator = ", "
            left -= 1
        if left:
            t.add(separator)
            t.add(CUT + b" " + str(left).encode() + b" more")
        t.add("}")
        t.cut = True

    def field(self, name, value, places):
        def write(part):
            part.add(f"{name} = ")
            shown = Text(part.room())
            show(shown, value, places)
            if shown.cut and not shown.data:
                part.data.clear()
            part.add(shown.data)
            part.cut = part.cut or shown.cut

        self.next(write)

    def end(self):
        if not self.t.cut:
            self.t.add("}")


def quote_into(t, data, quote):
    """`data` in quotes into `t`: whole UTF-8 characters as they stand, the
    rest escaped; answers how many bytes of it went in."""
    t.add(quote)
    i = 0
    while i < len(data):
        c = data[i]
        n = 1 if c < 0x80 else 2 if c >> 5 == 6 else 3 if c >> 4 == 14 else 4 if c >> 3 == 30 else 0
        if n > 1 and i + n <= len(data) and all(b >> 6 == 2 for b in data[i + 1 : i + n]):
            piece, step = data[i : i + n], n
        else:
            ch, step = chr(c), 1
            if ch == quote or ch == "\\":
                piece = "\\" + ch
            elif ch in "\n\t\r":
                piece = {"\n": "\\n", "\t": "\\t", "\r": "\\r"}[ch]
            elif c < 0x20 or c >= 0x7F:
                piece = f"\\x{c:02x}"
            else:
                piece = ch
        t.add(piece)
        if t.cut:
            return i
        i += step
    t.add(quote)
    return i


def quoted(t, data, quote, known=True):
    """`data` quoted into `t`; if it does not fit, as much as fits and the
    count of the bytes left, or a mark alone where what follows `data` is
    not `known`."""
    if known:
        whole = Text(t.room())
        quote_into(whole, data, quote)
        if not whole.cut:
            t.add(whole.data)
            return
    count_room = 1 + len(CUT) + (1 + COUNT_DIGITS + len(" more bytes") if known else 0)
    part = part_of(t, count_room)
    shown = quote_into(part, data, quote)
    if shown == 0:
        t.cut = True
        return
    t.add(part.data)
    t.add(quote)
    t.add(CUT)
    if known:
        t.add(f" {len(data) - shown} more bytes")
    t.cut = True


def shortest(value, single):
    """The shortest decimal that reads back as `value`, as C++'s to_chars
    writes it."""
    if math.isinf(value) or math.isnan(value):
        return repr(value)
    if not single:
        text = repr(value)
    else:
        for digits in range(1, 10):
            text = f"{value:.{digits}g}"
            if struct.unpack("f", struct.pack("f", float(text)))[0] == value:
                break
    if "e" in text:
        mantissa, exponent = text.split("e")
        text = f"{mantissa}e{exponent[0]}{int(exponent[1:]):02d}"
    return text[:-2] if text.endswith(".0") else text


def text_at(address, limit):
    data = bytearray()
    inferior = gdb.selected_inferior()
    while len(data) < limit:
        byte = bytes(inferior.read_memory(address + len(data), 1))
        if byte == b"\0":
            break
        data += byte
    return bytes(data)


def template_name(kind):
    """The name of the template that `kind` is made from, less the
    library's inline namespace, or None."""
    name = kind.name or ""
    return name.split("<")[0].replace("std::__cxx11::", "std::") if "<" in name else None


def vector_elements(value, kind):
    impl = value["_M_impl"]
    start, finish = impl["_M_start"], impl["_M_finish"]
    if kind.template_argument(0).strip_typedefs().code == gdb.TYPE_CODE_BOOL:
        # Bits, in words from the start's.
        bits = start["_M_p"].type.target().sizeof * 8
        first = int(start["_M_offset"])
        count = (int(finish["_M_p"]) - int(start["_M_p"])) // (bits // 8) * bits + int(finish["_M_offset"]) - first

        def bit(i):
            word = (start["_M_p"] + (first + i) // bits).dereference()
            return (int(word) >> ((first + i) % bits)) & 1 == 1

        return count, (bit(i) for i in range(count))
    count = int(finish - start)
    return count, ((start + i).dereference() for i in range(count))


def tree_elements(value):
    """The elements of a std::set or std::map, in order: a red-black tree
    whose header's left is the first node; each node's value follows its
    links, aligned for its type."""
    tree = value["_M_t"]
    impl = tree["_M_impl"]
    element = tree.type.strip_typedefs().template_argument(1)
    header = impl["_M_header"]
    count = int(impl["_M_node_count"])
    offset = -(-header.type.sizeof // element.alignof) * element.alignof

    def walk():
        node = header["_M_left"]
        for _ in range(count):
            yield gdb.Value(int(node) + offset).cast(element.pointer()).dereference()
            if int(node["_M_right"]):
                node = node["_M_right"]
                while int(node["_M_left"]):
                    node = node["_M_left"]
            else:
                parent = node["_M_parent"]
                while int(node) == int(parent["_M_right"]):
                    node, parent = parent, parent["_M_parent"]
                node = parent

    return count, walk()


def show_sized(t, count, elements, places):
    elements_shown = Elements(t, count, f"size {count}: {{")
    for element in elements:
        if t.cut:
            break
        elements_shown.next(lambda part, e=element: show(part, e, places))
    elements_shown.end()


def show_enum(t, value, kind):
    """By the name of its value, as the source writes it: `Color::red` in
    an enum class, `red` in a plain enum; or its number."""
    number = int(value)
    for field in kind.fields():
        if field.enumval == number:
            components = field.name.split("::")
            scoped = field.name.startswith(kind.name + "::")
            t.add("::".join(components[-2:]) if scoped else components[-1])
            return
    t.add(str(number))


def show(t, value, places):
    """`value` into `t`, as show.hpp writes it; `places` names main's
    variables by their addresses and sizes."""
    if isinstance(value, bool):
        t.add("true" if value else "false")
        return
    kind = value.type.strip_typedefs().unqualified()
    code = kind.code
    template = template_name(kind) if code == gdb.TYPE_CODE_STRUCT else None
    if code == gdb.TYPE_CODE_REF:
        show(t, value.referenced_value(), places)
    elif code == gdb.TYPE_CODE_BOOL:
        t.add("true" if bool(value) else "false")
    elif code == gdb.TYPE_CODE_INT and kind.sizeof == 1 and kind.name in ("char", "signed char", "unsigned char"):
        quoted(t, bytes([int(value) & 0xFF]), "'")
    elif code == gdb.TYPE_CODE_ENUM:
        show_enum(t, value, kind)
    elif code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_CHAR):
        t.add(str(int(value)))
    elif code == gdb.TYPE_CODE_FLT:
        t.add(shortest(float(value), kind.sizeof == 4))
    elif code == gdb.TYPE_CODE_ARRAY:
        element = kind.target().strip_typedefs().unqualified()
        low, high = kind.range()
        if element.code == gdb.TYPE_CODE_INT and element.sizeof == 1:
            data = bytes(gdb.selected_inferior().read_memory(value.address, high - low + 1))
            quoted(t, data.split(b"\0")[0], '"')
            return
        elements = Elements(t, high - low + 1)
        for i in range(low, high + 1):
            elements.next(lambda part, i=i: show(part, value[i], places))
        elements.end()
    elif code == gdb.TYPE_CODE_PTR:
        target = kind.target().strip_typedefs().unqualified()
        address = int(value)
        if address == 0:
            t.add("nullptr")
        elif target.code == gdb.TYPE_CODE_INT and target.sizeof == 1:
            data = text_at(address, TEXT_LIMIT)
            quoted(t, data, '"', len(data) < TEXT_LIMIT)
        else:
            # As the runtime shows it: the variable that holds the
            # address, or else the first that ends there.
            holder = next((p for p in reversed(places) if p[1] <= address < p[1] + p[2]), None)
            holder = holder or next((p for p in places if address == p[1] + p[2]), None)
            text = "\u2192 ?"
            if holder:
                name, begin, _ = holder
                text = "\u2192 " + name + (f" + {address - begin} bytes" if address != begin else "")
            whole = Text(t.room())
            whole.add(text)
            if whole.cut:
                t.cut = True
            else:
                t.add(whole.data)
    elif template == "std::basic_string":
        length = int(value["_M_string_length"])
        quoted(t, bytes(gdb.selected_inferior().read_memory(value["_M_dataplus"]["_M_p"], length)), '"')
    elif template == "std::basic_string_view":
        length = int(value["_M_len"])
        quoted(t, bytes(gdb.selected_inferior().read_memory(value["_M_str"], length)) if length else b"", '"')
    elif template == "std::vector":
        show_sized(t, *vector_elements(value, kind), places)
    elif template == "std::array":
        count = int(kind.template_argument(1))
        show_sized(t, count, (value["_M_elems"][i] for i in range(count)), places)
    elif template in ("std::set", "std::map"):
        show_sized(t, *tree_elements(value), places)
    elif template == "std::pair":
        elements = Elements(t, 2)
        elements.next(lambda part: show(part, value["first"], places))
        elements.next(lambda part: show(part, value["second"], places))
        elements.end()
    elif code == gdb.TYPE_CODE_STRUCT:
        # A struct of the source: its fields by name, as the header that
        # the tracer writes lists them.
        fields = [f for f in kind.fields() if not f.is_base_class and hasattr(f, "bitpos") and not f.artificial]
        elements = Elements(t, len(fields))
        for field in fields:
            elements.field(field.name, value[field], places)
        elements.end()
    else:
        t.add(f"? ({kind})")


def shown(value, places):
    """`value` as the page shows it."""
    t = Text()
    show(t, value, places)
    return t.data.decode(errors="replace")


def frames():
    frame = gdb.newest_frame()
    while frame is not None:
        yield frame
        frame = frame.older()


def values_of(main, line):
    """Main's variables in scope in its frame `main` at `line`, each shown
    as the page shows it."""
    variables, names = [], set()
    block = main.block()
    while block is not None:
        for symbol in block:
            # A variable declared on this line is being declared; the
            # compiler's own (a range-for's __for_range) are no variables
            # of the program, whose names may not begin with __.
            if (symbol.is_variable and symbol.name not in names and symbol.line < line
                    and not symbol.name.startswith("__")):
                names.add(symbol.name)
                variables.append(symbol)
        if block.function is not None:
            break
        block = block.superblock
    values = {s.name: s.value(main) for s in variables}
    places = [(name, int(v.address), v.type.sizeof) for name, v in values.items() if v.address is not None]
    return {name: shown_or_why(v, places) for name, v in values.items()}


def shown_or_why(value, places):
    """`value` shown, or why gdb could not show it: a breakpoint whose
    stop() failed would stop the program."""
    try:
        return shown(value, places)
    except gdb.error as error:
        return f"? ({error})"


def seen():
    """Where the program waits, and main's variables there."""
    ours = [f for f in frames() if f.find_sal().symtab and pathlib.Path(f.find_sal().symtab.fullname()).resolve() == source]
    main = next(f for f in ours if f.name() == "main")
    line = main.find_sal().line
    return {"waits": ours[0].find_sal().line, "waitsInMain": line, "values": values_of(main, line)}


def writer():
    """The frame pointer of the call of the source's that writes now."""
    for frame in frames():
        symtab = frame.find_sal().symtab
        if symtab is not None and pathlib.Path(symtab.fullname()).resolve() == source:
            return int(frame.read_register("rbp"))
    return None


def function_of(pc):
    """The outermost block of the function whose code holds `pc`, or None."""
    block = gdb.block_for_pc(pc)
    while block is not None and block.function is None:
        block = block.superblock
    return block


class Row(gdb.Breakpoint):
    """A row of the line table: a breakpoint at its address that notes each
    hit, with its frame, and lets the program go on. A hit in main notes
    main's variables too, where they differ from those of the hit in main
    before."""

    def __init__(self, index, pc, line):
        super().__init__(f"*{pc:#x}", internal=True)
        function = function_of(pc)
        self.index, self.line = index, line
        self.in_main = function is not None and function.start == main_start
        # At a function's first address its frame is not made yet: the
        # frame pointer is still the caller's.
        self.entry = function is not None and function.start == pc

    def stop(self):
        global hits, last_values
        frame = gdb.newest_frame()
        event = [self.index, int(frame.read_register("rbp"))]
        if self.in_main:
            values = values_of(frame, self.line)
            if values != last_values:
                event.append(values)
                last_values = values
        events.append(event)
        hits += 1
        # A run too long to judge stops here, and the main loop ends it.
        return hits > HIT_LIMIT


gdb.execute("set pagination off")
gdb.execute("set confirm off")
# The program is built as no position-independent executable: the line
# table's addresses are those it runs at. A row an address: gdb keeps the
# last line given for it.
symtab = gdb.lookup_global_symbol("main").symtab
main_start = function_of(int(gdb.lookup_global_symbol("main").value().address)).start
table = {entry.pc: entry.line for entry in symtab.linetable() if entry.line > 0}
rows = [Row(i, pc, line) for i, (pc, line) in enumerate(sorted(table.items()))]
out.write(json.dumps({"lines": sorted(symtab.linetable().source_lines()),
                      "rows": [[r.line, r.in_main, r.entry] for r in rows]}) + "\n")
fifo = os.open(os.environ["ORACLE_FIFO"], os.O_RDWR)
# Standard output, unbuffered from main's start, is written as the program
# puts it: each write is the doing of the line that runs then.
gdb.execute(f"start < {os.environ['ORACLE_FIFO']}", to_string=True)
try:
    gdb.execute("call (int) setvbuf(*(void **) &stdout, (char *) 0, 2, 0)", to_string=True)
except gdb.error:  # a program without C's streams: nothing to unbuffer
    pass
gdb.execute("catch syscall read write", to_string=True)
# Each stop is the catchpoint, at a system call's entry or return in turn,
# or the end of a run too long.
entering = True
while True:
    gdb.execute("continue", to_string=True)
    if not gdb.selected_inferior().pid:
        break
    if hits > HIT_LIMIT:
        out.write(json.dumps({"events": events, "cut": HIT_LIMIT}) + "\n")
        out.close()
        gdb.execute("kill", to_string=True)
        sys.exit(0)
    frame = gdb.newest_frame()
    call, descriptor = int(frame.read_register("orig_rax")), int(frame.read_register("rdi"))
    if entering and call == WRITE and descriptor in (1, 2):
        count = int(frame.read_register("rdx"))
        data = bytes(gdb.selected_inferior().read_memory(int(frame.read_register("rsi")), count)) if count else b""
        events.append(["out" if descriptor == 1 else "err", data.decode("latin-1"), writer()])
    elif entering and call == READ and descriptor == 0:
        account = seen()
        account["events"] = events[:]
        events.clear()
        out.write(json.dumps(account) + "\n")
        if answers:
            os.write(fifo, answers.pop(0))
        elif fifo is not None:
            os.close(fifo)
            fifo = None
    entering = not entering
# The program's exit status: none if a signal ended it.
status = gdb.convenience_variable("_exitcode")
out.write(json.dumps({"events": events, "status": None if status is None else int(status)}) + "\n")
out.close()
