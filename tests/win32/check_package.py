#!/usr/bin/env python3
"""Builds the Windows zip into a temporary folder and checks what a user unpacks: the two
programs equal to the built ones, the read-me in each language readable by Notepad, nothing
else; the SHA256SUMS beside it; that the same programs give the same zip whenever they were made
(every entry dated SOURCE_DATE_EPOCH); and that a build folder without the programs gives an
error and no archive.

Usage: check_package.py BUILD_DIR PACKAGE_SCRIPT VERSION
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

build, script, version = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from checks import check, failures  # noqa: E402


# The read-me in each language: what each must say in its own words, besides what all say; each
# names the others, so that a reader who opens the wrong one finds theirs.
COMMON = ("Windows 7", "authcode.exe", "authcode-cli.exe", "--explain", "--compare", "--help",
          "AUTHCODE_LANG")
READ_ME = {
    "README.txt": ("authentication code", "Command Prompt", "exit status"),
    "README.zh_CN.txt": ("认证码", "命令提示符", "退出状态"),
    "README.zh_TW.txt": ("認證碼", "命令提示字元", "結束狀態"),
}
EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC
with tempfile.TemporaryDirectory() as tmp:
    tmp = Path(tmp)
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(EPOCH))
    run = subprocess.run([script, str(build), str(tmp / "out")], capture_output=True, text=True,
                         env=env)
    archive = tmp / "out" / f"authcode-win32-{version}.zip"
    check(run.returncode == 0, f"package-win32 failed: {run.stderr}")
    check(run.stdout.strip() == str(archive), f"package-win32 printed {run.stdout!r}")
    check(archive.is_file(), f"no {archive.name}")
    if archive.is_file():
        with zipfile.ZipFile(archive) as z:
            check(z.testzip() is None, "the archive is damaged")
            names = z.namelist()
            check(sorted(names) == sorted([*READ_ME, "authcode-cli.exe", "authcode.exe"]),
                  f"the archive holds {names}")
            for exe in ("authcode.exe", "authcode-cli.exe"):
                if exe in names:
                    check(z.read(exe) == (build / exe).read_bytes(), f"{exe} differs from the built one")
            for info in z.infolist():
                check(info.date_time == (2023, 11, 14, 22, 13, 20),
                      f"{info.filename} is dated {info.date_time}, not SOURCE_DATE_EPOCH")
            for name, words in READ_ME.items():
                if name not in names:
                    continue
                raw = z.read(name)
                check(raw.startswith(b"\xef\xbb\xbf"), f"{name} lacks the UTF-8 byte-order mark")
                check(b"\n" not in raw.replace(b"\r\n", b""), f"{name} has lines not ended by CRLF")
                text = raw.decode("utf-8", errors="replace")
                for needed in COMMON + words + tuple(other for other in READ_ME if other != name):
                    check(needed in text, f"{name} does not mention {needed}")
        check(sorted(p.name for p in (tmp / "out").iterdir()) == ["SHA256SUMS", archive.name],
              "package-win32 left other files behind, or no SHA256SUMS")
        sums = (tmp / "out" / "SHA256SUMS").read_text() if (tmp / "out" / "SHA256SUMS").is_file() else ""
        digest = hashlib.sha256(archive.read_bytes()).hexdigest()
        check(sums == f"{digest}  {archive.name}\n", f"SHA256SUMS reads {sums!r}")
        check(subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=tmp / "out").returncode == 0,
              "sha256sum -c SHA256SUMS fails")

        # The same programs copied now, with new times and other rights, pack to the same bytes.
        again = tmp / "again"
        again.mkdir()
        for name in ("CMakeCache.txt", "authcode.exe", "authcode-cli.exe"):
            shutil.copy(build / name, again / name)
            os.chmod(again / name, 0o600)
        run = subprocess.run([script, str(again)], capture_output=True, text=True, env=env)
        check(run.returncode == 0 and (again / archive.name).read_bytes() == archive.read_bytes(),
              f"the zip differs when packed again: {run.stderr}")
        check(subprocess.run(["sha256sum", "--quiet", "-c", "SHA256SUMS"], cwd=again).returncode == 0,
              "sha256sum -c SHA256SUMS fails beside the programs")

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
