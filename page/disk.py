# SPDX-License-Identifier: MIT
"""A program's files for the page opened from the disk, where browsers
fetch no file: its source's part of the page and its WebAssembly, in a
classic script that sets them in globalThis.pageFiles, the WebAssembly in
base64 (loading.js's fileOf()).

    python3 disk.py NAME SOURCE.html PROGRAM.wasm OUTPUT.js
"""
import base64
import json
import sys


def main():
    name, html, wasm, output = sys.argv[1:]
    with open(html, encoding="utf-8") as f:
        source = f.read()
    with open(wasm, "rb") as f:
        program = base64.b64encode(f.read()).decode("ascii")
    files = json.dumps({"html": source, "wasm": program}, ensure_ascii=True, separators=(",", ":"))
    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.write(f"(globalThis.pageFiles ??= {{}})[{json.dumps(name)}] = {files};\n")


if __name__ == "__main__":
    main()
