#!/usr/bin/env python3
"""The shared library as a file: soname libauthcode.so.1, the functions of authcode.h exported
and nothing else (no C++ of the core, no runtime), and no way out of its host's control: it
imports nothing that prints, ends the process or aborts.

Usage: exports_test.py LIBRARY HEADER
"""
import re
import subprocess
import sys

library, header = sys.argv[1:3]
failures = []
declared = set(re.findall(r"^[a-z].*?\b(authcode_\w+)\(", open(header).read(), re.M))
symbols = subprocess.run(
    ["nm", "-D", "--defined-only", library], capture_output=True, text=True, check=True
).stdout.split("\n")
exported = {line.split()[-1].split("@")[0] for line in symbols if line.strip()} - {"AUTHCODE_1"}
if not declared:
    failures.append(f"no function found in {header}")
if exported != declared:
    failures.append(
        f"exported but not in the header: {sorted(exported - declared)}; "
        f"in the header but not exported: {sorted(declared - exported)}"
    )
dynamic = subprocess.run(
    ["readelf", "-d", library], capture_output=True, text=True, check=True
).stdout
soname = re.search(r"\(SONAME\)\s+Library soname: \[(.*)\]", dynamic)
if not soname or soname.group(1) != "libauthcode.so.1":
    failures.append(f"soname {soname and soname.group(1)}, not libauthcode.so.1")
undefined = subprocess.run(
    ["nm", "-D", "--undefined-only", library], capture_output=True, text=True, check=True
).stdout
forbidden = re.compile(
    r"^(exit|_exit|_Exit|abort|quick_exit|printf|fprintf|puts|fputs|fwrite|"
    r"write|perror|vfprintf|putchar|std::terminate)$"
)
imported = {line.split()[-1].split("@")[0] for line in undefined.splitlines() if line.strip()}
bad = sorted(name for name in imported if forbidden.match(name))
if bad:
    failures.append(f"the library imports {bad}: it must neither print nor end its host")
for f in failures:
    print("FAIL:", f, file=sys.stderr)
print(f"exports: {sorted(exported)}" if not failures else "exports: checks failed")
sys.exit(1 if failures else 0)
