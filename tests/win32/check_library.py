#!/usr/bin/env python3
"""authcode.dll as a file: its processor, the protections the programs have (address-space
randomisation with relocations, no execution from data pages, no link time), the functions of
authcode.h exported by their plain names as authcode.def lists them and nothing else, and
imports that are system DLLs the programs import too, with no Crypt* routine among them (those
are bound by name from the system folder): the rule the programs and verify-release apply.

Usage: check_library.py BUILD_DIR TOOL_PREFIX MACHINE HEADER DEF   (MACHINE: i386 or x86-64)
"""
import re
import subprocess
import sys
from pathlib import Path

import check_programs
from check_programs import check, failures, imports, objdump
from release.programs import import_faults  # the import rule of the programs and verify-release


def main():
    build, tool_prefix, machine, header, def_file = sys.argv[1:6]
    dll = Path(build) / "lib" / "authcode.dll"
    check(dll.exists(), f"{dll} was not built")
    if not dll.exists():
        return 1
    dump = objdump(tool_prefix, dll)
    check(
        f"file format pei-{machine}"
        in subprocess.run(
            [tool_prefix + "objdump", "-f", str(dll)], capture_output=True, text=True
        ).stdout,
        f"authcode.dll is not a {machine} DLL",
    )
    check_programs.check_protections("authcode.dll", dump, machine)
    table = imports(dump)
    for fault in import_faults(table):
        check(False, f"authcode.dll {fault}")
    # Fewer than the programs: nothing of the window's.
    check(set(table) <= {"kernel32.dll", "msvcrt.dll"}, f"authcode.dll imports {sorted(table)}")
    exported = set(
        re.findall(
            r"^\s+\[\s*\d+\] (\w+)$", dump.split("[Ordinal/Name Pointer] Table", 1)[-1], re.M
        )
    )
    declared = set(re.findall(r"^[a-z].*?\b(authcode_\w+)\(", Path(header).read_text(), re.M))
    listed = set(re.findall(r"^\s+(authcode_\w+)\s*$", Path(def_file).read_text(), re.M))
    check(
        exported == declared == listed,
        f"exported {sorted(exported)}, declared in the header {sorted(declared)}, in the .def {sorted(listed)}",
    )
    print(
        f"authcode.dll ({machine}): {dll.stat().st_size} bytes, exports {sorted(exported)}, imports "
        + "; ".join(f"{name}: {len(r)} routines" for name, r in sorted(table.items()))
    )
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
