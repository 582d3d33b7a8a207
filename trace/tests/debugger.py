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


def quoted(data, quote):
    """The bytes `data` quoted as the page shows them: whole UTF-8
    characters as they stand, the rest escaped."""
    text, i = quote, 0
    while i < len(data):
        c = data[i]
        n = 1 if c < 0x80 else 2 if c >> 5 == 6 else 3 if c >> 4 == 14 else 4 if c >> 3 == 30 else 0
        if n > 1 and i + n <= len(data) and all(b >> 6 == 2 for b in data[i + 1 : i + n]):
            text += data[i : i + n].decode()
            i += n
            continue
        ch = chr(c)
        if ch == quote or ch == "\\":
            text += "\\" + ch
        elif ch in "\n\t\r":
            text += {"\n": "\\n", "\t": "\\t", "\r": "\\r"}[ch]
        elif c < 0x20 or c >= 0x7F:
            text += f"\\x{c:02x}"
        else:
            text += ch
        i += 1
    return text + quote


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


def shown(value, places):
    """`value` as the page shows it; `places` names main's variables by
    their addresses and sizes."""
    kind = value.type.strip_typedefs().unqualified()
    code = kind.code
    if code == gdb.TYPE_CODE_REF:
        return shown(value.referenced_value(), places)
    if code == gdb.TYPE_CODE_BOOL:
        return "true" if bool(value) else "false"
    if code == gdb.TYPE_CODE_INT and kind.sizeof == 1 and kind.name in ("char", "signed char", "unsigned char"):
        return quoted(bytes([int(value) & 0xFF]), "'")
    if code in (gdb.TYPE_CODE_INT, gdb.TYPE_CODE_ENUM, gdb.TYPE_CODE_CHAR):
        return str(int(value))
    if code == gdb.TYPE_CODE_FLT:
        return shortest(float(value), kind.sizeof == 4)
    if code == gdb.TYPE_CODE_ARRAY:
        element = kind.target().strip_typedefs().unqualified()
        low, high = kind.range()
        if element.code == gdb.TYPE_CODE_INT and element.sizeof == 1:
            data = bytes(gdb.selected_inferior().read_memory(value.address, high - low + 1))
            return quoted(data.split(b"\0")[0], '"')
        return "{" + ", ".join(shown(value[i], places) for i in range(low, high + 1)) + "}"
    if code == gdb.TYPE_CODE_PTR:
        target = kind.target().strip_typedefs().unqualified()
        address = int(value)
        if address == 0:
            return "nullptr"
        if target.code == gdb.TYPE_CODE_INT and target.sizeof == 1:
            return quoted(text_at(address, 160), '"')
        for name, begin, size in places:
            if begin <= address < begin + size:
                return "\u2192 " + name + (f" + {address - begin} bytes" if address != begin else "")
        return "\u2192 ?"
    if code == gdb.TYPE_CODE_STRUCT and kind.name and "basic_string<char" in kind.name:
        length = int(value["_M_string_length"])
        data = bytes(gdb.selected_inferior().read_memory(value["_M_dataplus"]["_M_p"], length))
        return quoted(data, '"')
    return f"? ({kind})"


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
