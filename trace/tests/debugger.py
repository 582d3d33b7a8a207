# SPDX-License-Identifier: MIT
"""Runs inside gdb: what a program does, as a debugger sees it, for the
oracle (oracle.py) to compare with the page's record.

    gdb -batch -nx -x debugger.py --args PROGRAM

The environment says the rest: ORACLE_SOURCE, the program's source;
ORACLE_INPUT, a file of its answers; ORACLE_FIFO, a FIFO that becomes its
standard input; ORACLE_OUT, where the answers' accounts go, as JSON
lines: the last holds the lines hit after the last read, and the exit
status.

A breakpoint at every address of the source's line table records each
line hit. Standard input is a FIFO that this script writes an answer at a
time, at each read of descriptor 0: so the lines hit between two reads are
the steps of one answer. At each read, it notes where the program waits
and the values of main's variables in scope, shown as the page shows
them.
"""
import json
import math
import os
import pathlib
import struct

import gdb

source = pathlib.Path(os.environ["ORACLE_SOURCE"]).resolve()
answers = pathlib.Path(os.environ["ORACLE_INPUT"]).read_bytes().splitlines(keepends=True)
out = open(os.environ["ORACLE_OUT"], "w")
hits = []


class Line(gdb.Breakpoint):
    """Records its line at each hit, and lets the program go on."""

    def __init__(self, pc, line):
        super().__init__(f"*{pc:#x}", internal=True)
        self.line = line

    def stop(self):
        hits.append(self.line)
        return False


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


def seen():
    """Where the program waits, and main's variables there."""
    ours = [f for f in frames() if f.find_sal().symtab and pathlib.Path(f.find_sal().symtab.fullname()).resolve() == source]
    main = next(f for f in ours if f.name() == "main")
    line = main.find_sal().line
    variables, names = [], set()
    block = main.block()
    while block is not None:
        for symbol in block:
            # A variable declared on the waiting line is being declared.
            if symbol.is_variable and symbol.name not in names and symbol.line < line:
                names.add(symbol.name)
                variables.append(symbol)
        if block.function is not None:
            break
        block = block.superblock
    values = {s.name: s.value(main) for s in variables}
    places = [(name, int(v.address), v.type.sizeof) for name, v in values.items() if v.address is not None]
    return {
        "waits": ours[0].find_sal().line,
        "waitsInMain": line,
        "values": {name: shown(v, places) for name, v in values.items()},
    }


gdb.execute("set pagination off")
gdb.execute("set confirm off")
# The program is built as no position-independent executable: the line
# table's addresses are those it runs at.
symtab = gdb.lookup_global_symbol("main").symtab
for entry in symtab.linetable():
    if entry.line > 0:
        Line(entry.pc, entry.line)
out.write(json.dumps({"lines": sorted(symtab.linetable().source_lines())}) + "\n")
gdb.execute("catch syscall read", to_string=True)
fifo = os.open(os.environ["ORACLE_FIFO"], os.O_RDWR)
gdb.execute(f"run < {os.environ['ORACLE_FIFO']}", to_string=True)
# The line breakpoints never stop the program: each stop is the catchpoint,
# at a read's entry or return, in turn.
entering = True
while gdb.selected_inferior().pid:
    if entering and int(gdb.newest_frame().read_register("rdi")) == 0:
        account = seen()
        account["lines"] = hits[:]
        hits.clear()
        out.write(json.dumps(account) + "\n")
        if answers:
            os.write(fifo, answers.pop(0))
        elif fifo is not None:
            os.close(fifo)
            fifo = None
    entering = not entering
    gdb.execute("continue", to_string=True)
# The program's exit status: none if a signal ended it.
status = gdb.convenience_variable("_exitcode")
out.write(json.dumps({"lines": hits, "status": None if status is None else int(status)}) + "\n")
out.close()
