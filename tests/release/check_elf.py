#!/usr/bin/env python3
"""Checks Linux programs (and the shared library) as files for the protections Debian builds its own with: position-
independent, full RELRO (read-only relocations, all bound at start), a stack that does not
execute, the stack protector, and the checked libc routines of _FORTIFY_SOURCE where the
program calls any routine that has a checked form.

Usage: check_elf.py PROGRAM...   Exit 1 naming each program and each missing property.
"""
import re
import subprocess
import sys

# Routines with a checked __NAME_chk form that a call compiled with _FORTIFY_SOURCE goes to
# whenever the compiler cannot prove the buffer large enough.
FORTIFIABLE = {
    "memcpy",
    "memmove",
    "memset",
    "mempcpy",
    "stpcpy",
    "strcpy",
    "strncpy",
    "strcat",
    "strncat",
    "sprintf",
    "snprintf",
    "vsprintf",
    "vsnprintf",
    "printf",
    "fprintf",
    "vprintf",
    "vfprintf",
    "dprintf",
    "read",
    "pread",
    "fgets",
    "fread",
    "getcwd",
    "readlink",
    "realpath",
    "wcscpy",
}


def readelf(*args):
    return subprocess.run(
        ["readelf", "-W", *args], check=True, capture_output=True, text=True
    ).stdout


def missing_properties(path):
    """The properties path lacks, as short phrases; empty when it has them all."""
    missing = []
    header, segments, dynamic = readelf("-h", path), readelf("-l", path), readelf("-d", path)
    symbols = set(re.findall(r"\sUND\s+([^@\s]+)", readelf("--dyn-syms", path)))

    # A shared library (it has a soname) is position-independent by its nature; a program must
    # say it is.
    library = "(SONAME)" in dynamic
    if not re.search(r"Type:\s+DYN", header) or not (
        library or re.search(r"FLAGS_1.*\bPIE\b", dynamic)
    ):
        missing.append("position-independent executable (PIE)")
    if "GNU_RELRO" not in segments:
        missing.append("RELRO (no GNU_RELRO segment)")
    if not re.search(r"\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b|\(BIND_NOW\)", dynamic):
        missing.append("full RELRO (not bound at start: BIND_NOW)")
    stack = re.search(r"GNU_STACK\s+(?:\S+\s+){5}(\S+(?: E)?)", segments)
    if stack is None or "E" in stack.group(1):
        missing.append("non-executable stack")
    if "__stack_chk_fail" not in symbols:
        missing.append("stack protector (__stack_chk_fail)")
    checked = {s[2:-4] for s in symbols if s.startswith("__") and s.endswith("_chk")}
    unchecked = symbols & FORTIFIABLE
    if unchecked and not checked:
        missing.append(
            "_FORTIFY_SOURCE (calls " + ", ".join(sorted(unchecked)) + " and no checked routine)"
        )
    return missing


def main(paths):
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        missing = missing_properties(path)
        for m in missing:
            print(f"FAIL: {path}: {m}", file=sys.stderr)
        failed |= bool(missing)
        if not missing:
            print(f"{path}: PIE, full RELRO, non-executable stack, stack protector, fortified")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
