#!/usr/bin/env python3
"""The Windows wheel of cpuid_authcode: installed offline with pip into a fresh
virtual environment (as Windows, through pip's --platform and --target, since this is Linux), it
holds the module and both DLLs, and the module there loads the DLL of the interpreter's bitness
by its absolute path in its own folder (ctypes stood in for, since no Windows Python runs here).

Usage: wheel_test.py BUILD_WHEEL X86_DLL X64_DLL
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

build_wheel, x86, x64 = sys.argv[1:4]
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from checks import check, failures  # noqa: E402


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True,
                          env=dict(os.environ, PIP_CONFIG_FILE=os.devnull), **kwargs)
    if done.returncode != 0:
        sys.exit(f"FAIL: {' '.join(map(str, command))}:\n{done.stdout}{done.stderr}")
    return done.stdout


with tempfile.TemporaryDirectory() as tmp:
    tmp = Path(tmp)
    # Its bytes at every build are the reproducibility check's, with the SDK's.
    wheels = [Path(run([build_wheel, "windows", x86, x64, tmp / "wheel"]).strip())]
    check(wheels[0].name.endswith("-py3-none-win32.win_amd64.whl"), f"the wheel is named {wheels[0].name}")
    run(["/usr/bin/python3", "-m", "venv", tmp / "venv"])
    python = tmp / "venv" / "bin" / "python"
    site = Path(run([python, "-c", "import sysconfig; print(sysconfig.get_paths()['purelib'])"]).strip())
    for platform in ("win32", "win_amd64"):
        run([python, "-m", "pip", "install", "--no-index", "--no-deps", "--disable-pip-version-check",
             "--platform", platform, "--only-binary=:all:", "--upgrade", "--target", site, wheels[0]])
    package = site / "cpuid_authcode"
    for name in ("__init__.py", "_header.py", "py.typed", "x86/authcode.dll", "x64/authcode.dll"):
        check((package / name).is_file(), f"the installed wheel lacks cpuid_authcode/{name}")
    check((package / "x86" / "authcode.dll").read_bytes() == Path(x86).read_bytes() and
          (package / "x64" / "authcode.dll").read_bytes() == Path(x64).read_bytes(),
          "the installed DLLs are not the ones built")
    probe = """
import ctypes, json, os, struct, sys
bits = int(sys.argv[1])
sys.platform = "win32"
real_calcsize = struct.calcsize
struct.calcsize = lambda f: bits // 8 if f == "P" else real_calcsize(f)
loaded = []
class Library:
    def __getattr__(self, name):
        return type("Function", (), {})()
def load(path, *args, **kwargs):
    loaded.append(path)
    return Library()
ctypes.CDLL = load
os.chdir("/")
import cpuid_authcode
print(json.dumps({"loaded": loaded, "folder": os.path.dirname(cpuid_authcode.__file__)}))
"""
    import json
    for bits, folder in ((32, "x86"), (64, "x64")):
        got = json.loads(run([python, "-c", probe, str(bits)], cwd=tmp))
        want = os.path.join(got["folder"], folder, "authcode.dll")
        check(got["loaded"] == [want] and os.path.isabs(want) and got["folder"] == str(package),
              f"a {bits}-bit Python loads {got['loaded']}, not {want}")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("wheel: all checks passed" if not failures else "wheel: checks failed")
sys.exit(1 if failures else 0)
