#!/usr/bin/env python3
"""The Python module over the library: report() equals the tool's JSON, machine_code() its code,
each error raises AuthCodeError with the library's status, and a library planted in the current
folder or on LD_LIBRARY_PATH is never the one loaded. Each case runs in a Python of its own.

Usage: python_test.py MODULE_PARENT CLI STEPFAILING_DIR INCOMPLETE_DIR PLANTED_LIBRARY [EXAMPLE.py]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

parent, cli, stepfailing, incomplete, planted = sys.argv[1:6]
example = sys.argv[6] if len(sys.argv) > 6 else None
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from checks import check, failures  # noqa: E402


def python(script, env=None, cwd=None):
    """What the script printed as JSON, in a fresh interpreter that finds the module in parent."""
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, cwd=cwd,
                          env={**os.environ, "PYTHONPATH": parent, **(env or {})})
    if done.returncode != 0:
        sys.exit(f"FAIL: the Python case failed: {done.stderr}")
    return json.loads(done.stdout)


tool = json.loads(subprocess.run([cli, "--json"], capture_output=True, text=True, check=True).stdout)
tool.pop("read_at", None)
got = python("import authcode, json; r = authcode.report(); r.pop('read_at', None); "
             "print(json.dumps({'code': authcode.machine_code(), 'report': r, "
             "'file': authcode.__file__, 'version': authcode.library_version()}))")
check(got["report"] == tool, f"report() differs from the tool's JSON:\n{got['report']}\n{tool}")
check(got["code"] == tool["code"], f"machine_code() {got['code']}, the tool's {tool['code']}")
check(Path(got["file"]).parent.parent == Path(parent).resolve(), f"the module came from {got['file']}")

# Each error as AuthCodeError with its status, the failed code and, for report(), the report.
errors = """
import authcode, json
out = {}
for name in ("machine_code", "report"):
    try:
        getattr(authcode, name)()
        out[name] = None
    except authcode.AuthCodeError as e:
        out[name] = [e.status, e.code, str(e), e.report and e.report["code"]]
print(json.dumps(out))
"""
for folder, step, status in [(stepfailing, "final", -1), (stepfailing, "new", -1), (incomplete, "none", -2)]:
    got = python(errors, {"LD_LIBRARY_PATH": folder, "AUTHCODE_FAKE_CRYPTO_FAIL": step})
    what = f"{Path(folder).name}, step {step}"
    for name in ("machine_code", "report"):
        raised = got[name]
        check(raised is not None, f"{what}: {name}() raised nothing")
        if raised:
            check(raised[:2] == [status, "-"] and raised[2], f"{what}: {name}() raised {raised}")
    check(got["report"] is None or got["report"][3] == "-", f"{what}: report() kept no report")

# A library of our name planted in the current folder and on LD_LIBRARY_PATH: never loaded.
with tempfile.TemporaryDirectory() as tmp:
    shutil.copy(planted, Path(tmp) / "libauthcode.so.1")
    shutil.copy(planted, Path(tmp) / "libauthcode.so")
    mark = Path(tmp) / "mark"
    got = python("import authcode, json; print(json.dumps(authcode.machine_code()))",
                 {"LD_LIBRARY_PATH": tmp, "AUTHCODE_PLANT_MARK": str(mark)}, cwd=tmp)
    check(not mark.exists(), "the library planted in the current folder or LD_LIBRARY_PATH was loaded")
    check(got == tool["code"], f"with a library planted, machine_code() gave {got}")

# The library page's Python example prints the code first.
if example:
    done = subprocess.run([sys.executable, example], capture_output=True, text=True,
                          env={**os.environ, "PYTHONPATH": parent})
    check(done.returncode == 0 and done.stdout.splitlines()[:1] == [tool["code"]],
          f"the library page's example printed {done.stdout!r} {done.stderr!r}")

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("Python module: all checks passed" if not failures else "Python module: checks failed")
sys.exit(1 if failures else 0)
