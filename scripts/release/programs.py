"""What the programs' download holds, and what a Windows file of this product may import."""

# The Windows programs, in the order they are signed, packed and listed.
PROGRAMS = ("authcode.exe", "authcode-cli.exe")

# The only libraries a program or the library may import by its import table: each is a
# system library that Windows loads from the system folder. Everything else is bound by name.
SYSTEM_DLLS = frozenset(
    {
        "kernel32.dll",
        "user32.dll",
        "gdi32.dll",
        "advapi32.dll",
        "shell32.dll",
        "ole32.dll",
        "comctl32.dll",
        "msvcrt.dll",
    }
)


def import_faults(table):
    """What breaks the import rule in {dll: [routine]}: a library outside the system's, or a
    CryptoAPI routine, which must be bound by name so that a missing one is reported."""
    faults = []
    others = sorted(set(table) - SYSTEM_DLLS)
    if others:
        faults.append(f"imports libraries beyond the system's: {', '.join(others)}")
    crypt = sorted(r for routines in table.values() for r in routines if r.startswith("Crypt"))
    if crypt:
        faults.append(f"imports {', '.join(crypt)}, which must be bound by name")
    return faults
