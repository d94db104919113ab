#!/usr/bin/env python3
"""Builds the Windows zip into a temporary folder and checks what a user unpacks: the two
programs equal to the built ones, the read-me readable by Notepad, nothing else; and that a
build folder without the programs gives an error and no archive.

Usage: check_package.py BUILD_DIR PACKAGE_SCRIPT VERSION
"""
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

build, script, version = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


with tempfile.TemporaryDirectory() as tmp:
    tmp = Path(tmp)
    run = subprocess.run([script, str(build), str(tmp / "out")], capture_output=True, text=True)
    archive = tmp / "out" / f"authcode-win32-{version}.zip"
    check(run.returncode == 0, f"package-win32 failed: {run.stderr}")
    check(run.stdout.strip() == str(archive), f"package-win32 printed {run.stdout!r}")
    check(archive.is_file(), f"no {archive.name}")
    if archive.is_file():
        with zipfile.ZipFile(archive) as z:
            check(z.testzip() is None, "the archive is damaged")
            names = z.namelist()
            check(sorted(names) == ["README.txt", "authcode-cli.exe", "authcode.exe"],
                  f"the archive holds {names}")
            for exe in ("authcode.exe", "authcode-cli.exe"):
                if exe in names:
                    check(z.read(exe) == (build / exe).read_bytes(), f"{exe} differs from the built one")
            if "README.txt" in names:
                raw = z.read("README.txt")
                check(raw.startswith(b"\xef\xbb\xbf"), "README.txt lacks the UTF-8 byte-order mark")
                check(b"\n" not in raw.replace(b"\r\n", b""), "README.txt has lines not ended by CRLF")
                text = raw.decode("utf-8", errors="replace")
                for needed in ("认证码", "authentication code", "Windows 7", "--explain", "--json",
                               "authcode.exe", "authcode-cli.exe"):
                    check(needed in text, f"README.txt does not mention {needed}")
        check(sorted(p.name for p in (tmp / "out").iterdir()) == [archive.name],
              "package-win32 left other files behind")

    # A build folder without the programs: an error naming the missing one, and no archive.
    empty = tmp / "empty"
    empty.mkdir()
    shutil.copy(build / "CMakeCache.txt", empty)
    run = subprocess.run([script, str(empty), str(tmp / "none")], capture_output=True, text=True)
    check(run.returncode != 0 and "authcode.exe is missing" in run.stderr,
          f"without programs: exit {run.returncode}, {run.stderr!r}")
    check(not (tmp / "none").exists() or not any((tmp / "none").iterdir()),
          "without programs an archive was written")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
sys.exit(1 if failures else 0)
