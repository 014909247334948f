#!/usr/bin/env python3
"""Writes the entries of a string table from strings.txt.

usage: string_entries.py STRINGS.txt OUTPUT.inc [--prefix TEXT]

OUTPUT holds one "{id, "text"}," initialiser a line, ids ascending, for an
array of {int, const char*} records; with --prefix every text starts with
TEXT (the tests' copy of the resource library marks its texts so). Exits 1,
naming the line, when STRINGS is not in the form its header describes.
"""
import os
import re
import sys

ENTRY = re.compile(r'^(\d+)\t"(.*)"$')
UNESCAPE = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unescape(text, where):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            if i + 1 == len(text) or text[i + 1] not in UNESCAPE:
                sys.exit(f"{where}: unknown escape in the text")
            out.append(UNESCAPE[text[i + 1]])
            i += 2
            continue
        if c == '"':
            sys.exit(f"{where}: a quote inside the text is written \\\"")
        out.append(c)
        i += 1
    return "".join(out)


def read_entries(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            where = f"{path}:{number}"
            m = ENTRY.match(line)
            if not m:
                sys.exit(f'{where}: not an entry (id, tab, "text")')
            ident = int(m.group(1))
            if entries and ident <= entries[-1][0]:
                sys.exit(f"{where}: id {ident} does not ascend")
            entries.append((ident, unescape(m.group(2), where)))
    return entries


def literal(text):
    """A C string literal of text: printable ASCII as it is, the rest escaped."""
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in '"\\':
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif c == "\t":
            out.append("\\t")
        elif 32 <= byte < 127:
            out.append(c)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def main(argv):
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--prefix"):
        sys.exit(__doc__.split("\n\n")[1])
    prefix = argv[4] if len(argv) == 5 else ""
    lines = [f"// Generated from {os.path.basename(argv[1])} by string_entries.py; edit that file, not this one."]
    lines += [f"{{{ident}, {literal(prefix + text)}}}," for ident, text in read_entries(argv[1])]
    with open(argv[2], "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv)
