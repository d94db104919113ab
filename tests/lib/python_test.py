#!/usr/bin/env python3
"""The Python module cpuid_authcode over the library: report() equals the tool's JSON,
machine_code() its code, each error raises AuthCodeError with the library's status as a named
Status, children forked by multiprocessing while threads make the first calls get the code, and
a library planted in the current folder or on LD_LIBRARY_PATH is never the one loaded. Each case
runs in a Python of its own.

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
got = python("import cpuid_authcode as m, json; r = m.report(); r.pop('read_at', None); "
             "print(json.dumps({'code': m.machine_code(), 'report': r, "
             "'file': m.__file__, 'version': m.library_version()}))")
check(got["report"] == tool, f"report() differs from the tool's JSON:\n{got['report']}\n{tool}")
check(got["code"] == tool["code"], f"machine_code() {got['code']}, the tool's {tool['code']}")
check(Path(got["file"]).parent.parent == Path(parent).resolve(), f"the module came from {got['file']}")

# The test vectors hold for the derivation written with Python's MD5, and the module's report
# follows it.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import vectors  # noqa: E402
for text, digest, code in vectors.read():
    check(vectors.derive(text) == (digest, code), f"the vector {text or '(no text)'} does not hold")
check(vectors.derive(got["report"]["processor_text"]) == (got["report"]["digest"], got["code"]),
      f"the report's digest and code do not follow from its processor text: {got['report']}")

# Each error as AuthCodeError with its status, the failed code and, for report(), the report.
errors = """
import cpuid_authcode, json
out = {}
for name in ("machine_code", "report"):
    try:
        getattr(cpuid_authcode, name)()
        out[name] = None
    except cpuid_authcode.AuthCodeError as e:
        out[name] = [e.status, e.code, str(e), e.report and e.report["code"], repr(e.status)]
print(json.dumps(out))
"""
#   stand-in     step     status  its name
cases = [(stepfailing, "final", -1, "ERROR_DIGEST"),
         (stepfailing, "new", -1, "ERROR_DIGEST"),
         (incomplete, "none", -2, "ERROR_LIBRARY")]
for folder, step, status, status_name in cases:
    # The stand-in fails from its second digest on: its first, the check at binding, passes.
    got = python(errors, {"LD_LIBRARY_PATH": folder, "AUTHCODE_FAKE_CRYPTO_FAIL": step,
                          "AUTHCODE_FAKE_CRYPTO_FAIL_FROM": "2"})
    what = f"{Path(folder).name}, step {step}"
    for name in ("machine_code", "report"):
        raised = got[name]
        check(raised is not None, f"{what}: {name}() raised nothing")
        if raised:
            check(raised[:2] == [status, "-"] and raised[2] and f"Status.{status_name}:" in raised[4],
                  f"{what}: {name}() raised {raised}")
    check(got["report"] is None or got["report"][3] == "-", f"{what}: report() kept no report")

# A service that lies when it is checked at binding: the right code, and the report says why.
got = python("import cpuid_authcode as m, json; print(json.dumps(m.report()))",
             {"LD_LIBRARY_PATH": stepfailing, "AUTHCODE_FAKE_CRYPTO_LIE": "1"})
check(got["code"] == tool["code"] and got["digest_service"] == "built-in MD5 (libcrypto.so.3 gave a wrong MD5)",
      f"with a lying libcrypto: {got['code']}, {got['digest_service']}")

# multiprocessing's fork while threads make the module's first calls: every child gets the code.
# Each run is a fresh interpreter, whose first call binds the service.
forking = """
import json, multiprocessing, threading, cpuid_authcode
def child(queue):
    queue.put(cpuid_authcode.machine_code())
if __name__ == "__main__":
    context = multiprocessing.get_context("fork")
    queue = context.Queue()
    threads = [threading.Thread(target=cpuid_authcode.machine_code) for _ in range(4)]
    children = [context.Process(target=child, args=(queue,)) for _ in range(5)]
    for t in threads: t.start()
    for c in children: c.start()
    codes = [queue.get() for _ in children]
    for c in children: c.join()
    for t in threads: t.join()
    print(json.dumps(codes + [c.exitcode for c in children]))
"""
for run in range(10):
    got = python(forking)
    check(got == [tool["code"]] * 5 + [0] * 5, f"forked while the first calls ran (run {run}): {got}")

# A library of our name planted in the current folder and on LD_LIBRARY_PATH: never loaded.
with tempfile.TemporaryDirectory() as tmp:
    shutil.copy(planted, Path(tmp) / "libauthcode.so.1")
    shutil.copy(planted, Path(tmp) / "libauthcode.so")
    mark = Path(tmp) / "mark"
    got = python("import cpuid_authcode, json; print(json.dumps(cpuid_authcode.machine_code()))",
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
