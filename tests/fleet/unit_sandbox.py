#!/usr/bin/python3
"""Runs a command under the system-call filter of a service unit, as systemd would load it:
the unit's SystemCallFilter= lines (groups expanded by systemd-analyze), denied calls failing
with EPERM, only the native architecture, and MemoryDenyWriteExecute= (no mapping that is
writable and executable at once) and RestrictAddressFamilies=none (no socket). Where systemd cannot run the unit, this shows that its
command still works inside the filter.
Usage: unit_sandbox.py UNIT_FILE COMMAND ARGS..."""

import ctypes
import errno
import functools
import os
import subprocess
import sys

SCMP_ACT_ALLOW = 0x7FFF0000
SCMP_CMP_MASKED_EQ = 7
PROT_WRITE, PROT_EXEC = 0x2, 0x4


class ArgCmp(ctypes.Structure):
    _fields_ = [
        ("arg", ctypes.c_uint),
        ("op", ctypes.c_int),
        ("datum_a", ctypes.c_uint64),
        ("datum_b", ctypes.c_uint64),
    ]


@functools.lru_cache(maxsize=None)
def expand(name):
    """The system calls of a name: a group (@...) through systemd-analyze, or the call."""
    if not name.startswith("@"):
        return frozenset([name])
    listing = subprocess.run(
        ["systemd-analyze", "syscall-filter", name], check=True, capture_output=True, text=True
    ).stdout.splitlines()[1:]
    calls = set()
    for line in listing:
        entry = line.strip()
        if entry and not entry.startswith("#"):
            calls |= expand(entry)
    return frozenset(calls)


def unit_settings(path):
    """The allowed calls, and whether writable executable memory is denied."""
    allowed, mdwe, sockets = None, False, True
    with open(path) as unit:
        for line in unit:
            key, _, value = line.strip().partition("=")
            if key == "SystemCallFilter":
                deny = value.startswith("~")
                names = set().union(*(expand(n) for n in value.lstrip("~").split()))
                if deny:
                    allowed = (allowed if allowed is not None else set()) - names
                else:
                    allowed = (allowed or set()) | names
            elif key == "MemoryDenyWriteExecute":
                mdwe = value == "yes"
            elif key == "RestrictAddressFamilies":
                sockets = value != "none"
    if allowed is None:
        sys.exit("unit_sandbox: %s has no SystemCallFilter=" % path)
    return allowed if sockets else allowed - {"socket", "socketpair"}, mdwe


def load_filter(allowed, mdwe):
    lib = ctypes.CDLL("libseccomp.so.2", use_errno=True)
    lib.seccomp_init.restype = ctypes.c_void_p
    lib.seccomp_rule_add_array.argtypes = [
        ctypes.c_void_p,
        ctypes.c_uint32,
        ctypes.c_int,
        ctypes.c_uint,
        ctypes.POINTER(ArgCmp),
    ]
    lib.seccomp_load.argtypes = [ctypes.c_void_p]
    lib.seccomp_syscall_resolve_name.argtypes = [ctypes.c_char_p]
    # A new filter allows the native architecture only, and sets no_new_privs before loading.
    ctx = lib.seccomp_init(0x00050000 | errno.EPERM)
    if not ctx:
        sys.exit("unit_sandbox: seccomp_init failed")
    wx = PROT_WRITE | PROT_EXEC
    for name in sorted(allowed):
        number = lib.seccomp_syscall_resolve_name(name.encode())
        if number < 0:
            continue  # a call this architecture lacks
        conditions = [None]
        if mdwe and name in ("mmap", "mprotect", "pkey_mprotect"):
            # Allowed where the protection is not writable and executable at once.
            conditions = [ArgCmp(2, SCMP_CMP_MASKED_EQ, wx, v) for v in (0, PROT_WRITE, PROT_EXEC)]
        for condition in conditions:
            args = (ArgCmp * 1)(condition) if condition else None
            if (
                lib.seccomp_rule_add_array(ctx, SCMP_ACT_ALLOW, number, 1 if condition else 0, args)
                < 0
            ):
                sys.exit("unit_sandbox: cannot add a rule for " + name)
    if lib.seccomp_load(ctx) < 0:
        sys.exit("unit_sandbox: seccomp_load failed")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    allowed, mdwe = unit_settings(sys.argv[1])
    load_filter(allowed, mdwe)
    os.execvp(sys.argv[2], sys.argv[2:])


if __name__ == "__main__":
    main()
