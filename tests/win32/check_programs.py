#!/usr/bin/env python3
"""Checks the built Windows programs as files: processor, subsystem, size, what they import,
their protections (address-space randomisation with relocations, no execution from data pages),
no link time in the header, and the window program's resources (icon, manifest, version
information).

Usage: check_programs.py BUILD_DIR TOOL_PREFIX MACHINE   (MACHINE: i386 or x86-64)
"""
import re
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "scripts"))
from release.programs import import_faults  # noqa: E402 (the import rule verify-release applies)

WINDOW_SIZE_LIMIT = 150 * 1024
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from checks import check, failures  # noqa: E402


def objdump(tool_prefix, exe):
    return subprocess.run([tool_prefix + "objdump", "-p", str(exe)], check=True,
                          capture_output=True, text=True).stdout


def imports(dump):
    """{dll name: [routine names]} from objdump's import tables."""
    table, current = {}, None
    for line in dump.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            current = m.group(1).lower()
            table[current] = []
        elif current and re.match(r"\s+[0-9a-f]+\s+\d+\s+\S+$", line):
            table[current].append(line.split()[-1])
        elif not line.strip():
            current = None if current and table[current] else current
    return table


def check_protections(name, dump, machine):
    """ASLR needs DYNAMIC_BASE and the relocations to move the image; DEP needs NX_COMPAT."""
    flags = set(re.findall(r"^\t+([A-Z_]+)$", dump.split("DllCharacteristics", 1)[-1].split(
        "SizeOfStackReserve", 1)[0], re.M))
    wanted = {"DYNAMIC_BASE", "NX_COMPAT"} | ({"HIGH_ENTROPY_VA"} if machine == "x86-64" else set())
    check(wanted <= flags, f"{name} lacks {sorted(wanted - flags)} (has {sorted(flags)})")
    relocations = re.search(r"^Entry 5 [0-9a-f]+ ([0-9a-f]+) Base Relocation Directory", dump, re.M)
    check(relocations and int(relocations.group(1), 16) > 0 and "relocations stripped" not in dump,
          f"{name} has no base relocations, so it cannot be moved: DYNAMIC_BASE has no effect")
    # The link time would make every build differ.
    check(re.search(r"^Time/Date\s+Thu Jan  1 00:00:00 1970$", dump, re.M),
          f"{name} carries a link time in its header")


def resources(tool_prefix, exe):
    """[(type, name, data)] read back from the program with windres."""
    with tempfile.TemporaryDirectory() as tmp:
        res = Path(tmp) / "out.res"
        subprocess.run([tool_prefix + "windres", "-i", str(exe), "-O", "res", "-o", str(res)],
                       check=True, capture_output=True)
        blob = res.read_bytes()

    def ident(at):
        if struct.unpack_from("<H", blob, at)[0] == 0xFFFF:
            return struct.unpack_from("<H", blob, at + 2)[0], at + 4
        end = at
        while struct.unpack_from("<H", blob, end)[0] != 0:
            end += 2
        return blob[at:end].decode("utf-16-le"), end + 2

    found, at = [], 0
    while at + 8 <= len(blob):
        data_size, header_size = struct.unpack_from("<II", blob, at)
        kind, after = ident(at + 8)
        name, _ = ident(after)
        data = blob[at + header_size: at + header_size + data_size]
        if data_size:
            found.append((kind, name, data))
        at += header_size + data_size
        at = (at + 3) & ~3
    return found


def check_icon(res):
    groups = [d for k, n, d in res if k == 14 and n == "DEFAULT_ICON"]
    check(len(groups) == 1, "no icon resource named DEFAULT_ICON")
    if not groups:
        return
    group = groups[0]
    _, _, count = struct.unpack_from("<HHH", group, 0)
    images = {n: d for k, n, d in res if k == 3}
    sizes = set()
    for i in range(count):
        w, h, _, _, _, bits, _, image_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        size = w or 256
        sizes.add(size)
        check(bits == 32, f"icon image {size}x{size} has {bits}-bit colour, not 32")
        data = images.get(image_id, b"")
        if data.startswith(b"\x89PNG"):
            pw, ph, depth, colour = struct.unpack_from(">IIBB", data, 16)
            check((pw, ph, depth, colour) == (size, size, 8, 6), f"PNG icon image {size} is wrong")
        else:
            hdr, bw, bh, _, bbits = struct.unpack_from("<IiiHH", data, 0) if data else (0,) * 5
            check((hdr, bw, bh, bbits) == (40, size, 2 * size, 32), f"icon image {size} is wrong")
    check(sizes == {256, 32, 16}, f"icon sizes {sorted(sizes)}, not 256, 32 and 16")


def check_manifest(res):
    manifests = [d.decode("utf-8") for k, n, d in res if k == 24 and n == 1]
    check(len(manifests) == 1, "no application manifest (RT_MANIFEST 1)")
    if manifests:
        m = manifests[0]
        check(re.search(r'name="Microsoft\.Windows\.Common-Controls"\s+version="6\.0\.0\.0"', m),
              "manifest does not ask for common controls 6")
        check(re.search(r"<dpiAware[^>]*>\s*false\s*</dpiAware>", m) and "dpiAwareness" not in m,
              "manifest declares display-scaling awareness")


def version_strings(data):
    """{key: value} of the StringFileInfo entries of a VERSIONINFO resource."""
    found = {}
    for key in ("ProductName", "FileDescription", "ProductVersion", "FileVersion"):
        at = data.find((key + "\0").encode("utf-16-le"))
        if at < 0:
            continue
        at = (at + 2 * len(key) + 2 + 3) & ~3
        end = at
        while end + 1 < len(data) and data[end:end + 2] != b"\0\0":
            end += 2
        found[key] = data[at:end].decode("utf-16-le", errors="replace")
    return found


def check_version(name, res):
    versions = [d for k, _, d in res if k == 16]
    check(versions, f"{name} has no version information resource")
    if not versions:
        return
    strings = version_strings(versions[0])
    for key in ("ProductName", "FileDescription", "ProductVersion", "FileVersion"):
        check(strings.get(key), f"the version information of {name} has no {key}")
    check("认证" in strings.get("FileDescription", ""),
          f"the description {strings.get('FileDescription')!r} of {name} lost its Chinese text")
    print(f"{name} version information:", strings)


def main():
    build, tool_prefix, machine = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    window, cli = build / "authcode.exe", build / "authcode-cli.exe"
    for exe, subsystem in ((window, "Windows GUI"), (cli, "Windows CUI")):
        check(exe.exists(), f"{exe} was not built")
        if not exe.exists():
            continue
        dump = objdump(tool_prefix, exe)
        check(f"file format pei-{machine}" in subprocess.run(
            [tool_prefix + "objdump", "-f", str(exe)], capture_output=True, text=True).stdout,
            f"{exe.name} is not a {machine} program")
        check(re.search(rf"Subsystem\s+\S+\s+\({subsystem}\)", dump), f"{exe.name} is not {subsystem}")
        check_protections(exe.name, dump, machine)
        table = imports(dump)
        for fault in import_faults(table):
            check(False, f"{exe.name} {fault}")
        print(f"{exe.name}: {exe.stat().st_size} bytes, imports "
              + "; ".join(f"{dll}: {len(r)} routines" for dll, r in sorted(table.items())))
    for exe in (window, cli):
        if exe.exists():
            check_version(exe.name, resources(tool_prefix, exe))
    if window.exists():
        size = window.stat().st_size
        check(size <= WINDOW_SIZE_LIMIT, f"authcode.exe is {size} bytes, over {WINDOW_SIZE_LIMIT}")
        res = resources(tool_prefix, window)
        check_icon(res)
        check_manifest(res)
    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    print(f"{len(failures) == 0 and 'programs: all checks passed' or 'programs: checks failed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
