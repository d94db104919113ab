#!/usr/bin/env python3
"""The Python module's names for authcode.h's values: every AUTHCODE_ value with a number in the
header has its name in the module (a status in Status, a size or version part as a constant)
with the same value, and the module names none the header lacks. The module's __version__ is
the header's version and the loaded library's.

Usage: header_constants_test.py HEADER MODULE_PARENT
"""
import re
import sys
from pathlib import Path

header, parent = Path(sys.argv[1]), sys.argv[2]
sys.path.insert(0, parent)
import cpuid_authcode  # noqa: E402 (from the folder given)
from cpuid_authcode import _header  # noqa: E402

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


# "#define AUTHCODE_ERROR_DIGEST (-1)", "#define AUTHCODE_CODE_SIZE 14 /* ... */"
defined = {
    name: int(value)
    for name, value in re.findall(
        r"^#define AUTHCODE_(\w+)\s+\(?(-?\d+)\)?", header.read_text(), re.M
    )
}
check(len(defined) > 10, f"{header}: hardly any value found: {defined}")

statuses = {member.name: int(member) for member in _header.Status}
plain = {
    name: value
    for name, value in vars(_header).items()
    if name.isupper() and isinstance(value, int) and not isinstance(value, _header.Status)
}
in_module = {**statuses, **plain}
check(
    not set(statuses) & set(plain),
    f"names both a status and a constant: {set(statuses) & set(plain)}",
)
for name, value in sorted(defined.items()):
    check(
        in_module.get(name) == value,
        f"AUTHCODE_{name} is {value} in the header, {in_module.get(name)} in the module",
    )
for name in sorted(set(in_module) - set(defined)):
    check(False, f"the module's {name} is not in the header")
# Statuses are those the header's comments call statuses: the errors below 0 and the results.
check(
    all(v < 0 for k, v in statuses.items() if k.startswith("ERROR_")),
    "an error status is not below 0",
)

# What a user of the package reads.
for name in [*plain, "Status"]:
    if not name.startswith("VERSION_"):
        check(
            getattr(cpuid_authcode, name, None) is getattr(_header, name),
            f"cpuid_authcode.{name} is missing",
        )
version = "%d.%d.%d" % (
    defined["VERSION_MAJOR"],
    defined["VERSION_MINOR"],
    defined["VERSION_PATCH"],
)
check(
    cpuid_authcode.__version__ == version == cpuid_authcode.library_version(),
    f"__version__ {cpuid_authcode.__version__}, the header's {version}, "
    f"the library's {cpuid_authcode.library_version()}",
)
check((Path(cpuid_authcode.__file__).parent / "py.typed").is_file(), "the package has no py.typed")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print(
    "the module's constants: as authcode.h"
    if not failures
    else "the module's constants: checks failed"
)
sys.exit(1 if failures else 0)
