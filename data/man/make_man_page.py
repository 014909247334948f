#!/usr/bin/env python3
"""Writes a manual page from its template and the program's own --help texts.

usage: make_man_page.py TEMPLATE PROGRAM VERSION OUT

The template is roff with placeholders: @VERSION@, @USAGE@ (PROGRAM --help),
@COMMANDS@ (a section per command that PROGRAM --help lists under
"commands:", with the command's summary and its own --help text), and
@NAME.man@ for the text of the fragment NAME.man beside the template (parts
two pages share). The help
texts go in verbatim, so the page names every command and option the program
takes. OUT is written, and OUT.gz beside it, compressed without a time stamp.
"""
import gzip
import os
import re
import subprocess
import sys


def help_text(program, *args):
    run = subprocess.run([program, *args, "--help"], capture_output=True, text=True, check=True)
    return run.stdout


def roff_literal(text):
    """Help text as lines of a no-fill block: backslashes and option dashes
    escaped, a line starting with a control character guarded."""
    lines = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e").replace("-", "\\-")
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return ".nf\n" + "\n".join(lines) + "\n.fi"


def commands_of(overview):
    """(name, summary) of every command the overview lists."""
    listed = overview.split("commands:", 1)[1] if "commands:" in overview else ""
    return re.findall(r"^  (\S+)\s+(.+)$", listed, re.MULTILINE)


def commands_section(program):
    parts = []
    for name, summary in commands_of(help_text(program)):
        parts.append(".SS %s\n%s\n.PP\n%s" % (name.replace("-", "\\-"), summary.replace("-", "\\-"),
                                             roff_literal(help_text(program, name))))
    return "\n".join(parts)


def main():
    template_path, program, version, out = sys.argv[1:5]
    with open(template_path, encoding="utf-8") as f:
        page = f.read()
    folder = os.path.dirname(os.path.abspath(template_path))
    page = page.replace("@VERSION@", version)
    if "@USAGE@" in page:
        page = page.replace("@USAGE@", roff_literal(help_text(program)))
    if "@COMMANDS@" in page:
        page = page.replace("@COMMANDS@", commands_section(program))
    for fragment in re.findall(r"@([\w-]+\.man)@", page):
        with open(os.path.join(folder, fragment), encoding="utf-8") as f:
            page = page.replace("@%s@" % fragment, f.read().rstrip("\n"))
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)
    with open(out + ".gz", "wb") as f:
        f.write(gzip.compress(page.encode("utf-8"), compresslevel=9, mtime=0))


if __name__ == "__main__":
    main()
