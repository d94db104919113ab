#!/usr/bin/env python3
"""The ELF checker against small programs built here: one with every protection passes, and
each build that drops one protection is caught, by name.

Usage: check_elf_test.py CXX
"""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_elf import missing_properties  # noqa: E402

# A local buffer (stack protector) and routines with checked forms (fortify).
PROGRAM = r"""
#include <cstdio>
#include <cstring>
int main(int argc, char** argv) {
    char text[32];
    std::snprintf(text, sizeof text, "%s", argv[0]);
    std::strcpy(text, argc > 3 ? argv[1] : "x");
    std::puts(text);
}
"""
HARDENED = [
    "-O2",
    "-fPIE",
    "-pie",
    "-fstack-protector-strong",
    "-D_FORTIFY_SOURCE=2",
    "-Wl,-z,relro",
    "-Wl,-z,now",
    "-Wl,-z,noexecstack",
]

# (what is dropped, flags added after the hardened ones, the phrase the checker must print)
CASES = [
    ("nothing", [], None),
    ("PIE", ["-fno-pie", "-no-pie"], "position-independent"),
    ("RELRO", ["-Wl,-z,norelro"], "RELRO (no GNU_RELRO"),
    ("binding at start", ["-Wl,-z,lazy"], "full RELRO"),
    ("non-executable stack", ["-Wl,-z,execstack"], "non-executable stack"),
    ("stack protector", ["-fno-stack-protector"], "stack protector"),
    ("fortify", ["-U_FORTIFY_SOURCE", "-D_FORTIFY_SOURCE=0"], "_FORTIFY_SOURCE"),
]


def main():
    cxx, failures = sys.argv[1], []
    with tempfile.TemporaryDirectory() as tmp:
        source = Path(tmp) / "program.cpp"
        source.write_text(PROGRAM)
        for i, (dropped, flags, phrase) in enumerate(CASES):
            exe = Path(tmp) / f"program{i}"
            subprocess.run([cxx, *HARDENED, *flags, str(source), "-o", str(exe)], check=True)
            missing = missing_properties(str(exe))
            if phrase is None and missing:
                failures.append(f"the hardened program is said to lack {missing}")
            elif phrase is not None and not any(phrase in m for m in missing):
                failures.append(f"without {dropped}: the checker says {missing or 'nothing'}")
            elif phrase is not None and len(missing) != 1:
                failures.append(f"without {dropped}: more than that is reported: {missing}")
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    print(f"elf checker: {len(CASES) - len(failures)} of {len(CASES)} builds judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
