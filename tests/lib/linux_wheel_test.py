#!/usr/bin/env python3
"""The Linux wheel of cpuid_authcode as a user meets it: its platform tag names the newest glibc
symbol version its library needs (read here with objdump -T), the library needs nothing but the
C library, and the wheel installs offline with Debian's pip into a fresh virtual environment
and into a user's home (--user, HOME a temporary folder), where the module gives the tool's
code from the library in its own folder, whatever the current folder.

Usage: linux_wheel_test.py BUILD_WHEEL LIBRARY CLI
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

build_wheel, library, cli = sys.argv[1:4]
failures = []
# Debian's interpreter, with its pip (python3-pip, python3-venv); the one the user has.
SYSTEM_PYTHON = "/usr/bin/python3"


def check(condition, message):
    if not condition:
        failures.append(message)


def run(command, env=None, **kwargs):
    done = subprocess.run(
        [str(c) for c in command],
        capture_output=True,
        text=True,
        env={**os.environ, "PIP_CONFIG_FILE": os.devnull, **(env or {})},
        **kwargs,
    )
    if done.returncode != 0:
        sys.exit(f"FAIL: {' '.join(map(str, command))}:\n{done.stdout}{done.stderr}")
    return done.stdout


# What the module says in an interpreter: its code, where it lies, where its library was loaded from.
PROBE = """
import json, cpuid_authcode
maps = open("/proc/self/maps").read().split()
print(json.dumps({"code": cpuid_authcode.machine_code(), "file": cpuid_authcode.__file__,
                  "version": cpuid_authcode.__version__,
                  "loaded": sorted({p for p in maps if p.endswith("libauthcode.so.1")})}))
"""

want = run([cli]).strip()
with tempfile.TemporaryDirectory() as tmp:
    tmp = Path(tmp)
    wheel = Path(run([build_wheel, "linux", library, tmp / "wheel"]).strip())

    # The tag against the library the wheel holds.
    with zipfile.ZipFile(wheel) as z:
        (tmp / "inside.so").write_bytes(z.read("cpuid_authcode/libauthcode.so.1"))
        names = set(z.namelist())
    for name in ("__init__.py", "_header.py", "py.typed", "libauthcode.so.1"):
        check(f"cpuid_authcode/{name}" in names, f"the wheel lacks cpuid_authcode/{name}")
    check(
        (tmp / "inside.so").read_bytes() == Path(library).read_bytes(),
        "the wheel's library is not the one built",
    )
    versions = re.findall(r"\(GLIBC_2\.(\d+)\)", run(["objdump", "-T", tmp / "inside.so"]))
    tag = f"manylinux_2_{max(map(int, versions))}_x86_64" if versions else "(no GLIBC_ version)"
    check(
        re.fullmatch(rf"cpuid_authcode-[\d.]+-py3-none-{tag}\.whl", wheel.name),
        f"the wheel is named {wheel.name}; its library's newest glibc version makes it {tag}",
    )
    needed = re.findall(r"NEEDED\s+(\S+)", run(["objdump", "-p", tmp / "inside.so"]))
    check(
        set(needed) <= {"libc.so.6", "ld-linux-x86-64.so.2", "libm.so.6"},
        f"the wheel's library needs {needed}: more than the C library its tag promises",
    )

    # Installed into a fresh virtual environment, then into a user's home.
    run([SYSTEM_PYTHON, "-m", "venv", tmp / "venv"])
    venv_python = tmp / "venv" / "bin" / "python"
    pip = ["-m", "pip", "install", "--no-index", "--no-deps", "--disable-pip-version-check"]
    run([venv_python, *pip, wheel])
    home = tmp / "home"
    home.mkdir()
    user_env = {"HOME": str(home), "PYTHONUSERBASE": "", "PYTHONNOUSERSITE": "", "PYTHONPATH": ""}
    # Debian's pip leaves the system's Python to apt; --user writes into the home only.
    run([SYSTEM_PYTHON, *pip, "--user", "--break-system-packages", wheel], env=user_env)
    elsewhere = tmp / "elsewhere"
    elsewhere.mkdir()
    for where, python, env, inside in (
        ("virtual environment", venv_python, {}, tmp / "venv"),
        ("user's home", SYSTEM_PYTHON, user_env, home / ".local"),
    ):
        got = json.loads(run([python, "-c", PROBE], env={"PYTHONPATH": "", **env}, cwd=elsewhere))
        folder = Path(got["file"]).parent
        check(got["code"] == want, f"{where}: the code {got['code']}, the tool's {want}")
        check(inside in folder.parents, f"{where}: the module came from {folder}")
        check(
            got["loaded"] == [str(folder / "libauthcode.so.1")],
            f"{where}: the library was loaded from {got['loaded']}, not from {folder}",
        )
        check(
            got["version"] in wheel.name, f"{where}: __version__ {got['version']} for {wheel.name}"
        )

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("Linux wheel: all checks passed" if not failures else "Linux wheel: checks failed")
sys.exit(1 if failures else 0)
