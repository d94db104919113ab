#!/usr/bin/env python3
"""The library from a C program: its code and report against authcode-cli and the reference
computed without this project's code, and each documented error as its value with the stand-in
libcrypto of the tool's tests (one that fails at a chosen step, one that lacks routines).

Usage: lib_test.py PROGRAM CLI STEPFAILING_DIR INCOMPLETE_DIR
"""
import json
import os
import subprocess
import sys
from pathlib import Path

program, cli, stepfailing, incomplete = sys.argv[1:5]
here = Path(__file__).resolve().parent
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "support"))
from checks import check, failures  # noqa: E402


def run(env=None):
    """NAME=VALUE lines of the program as a dict, with its standard error."""
    done = subprocess.run([program], capture_output=True, text=True,
                          env={**os.environ, **(env or {})})
    if done.returncode != 0:
        sys.exit(f"FAIL: {program} failed ({done.returncode}): {done.stderr}")
    values = dict(line.split("=", 1) for line in done.stdout.splitlines())
    return values, done.stderr


# This computer, with the system's digest service.
got, _ = run()
reference = subprocess.run([str(here.parent / "reference-code")], capture_output=True, text=True,
                           check=True).stdout.split()
tool = json.loads(subprocess.run([cli, "--json"], capture_output=True, text=True, check=True).stdout)
check(got["status"] == "0", f"status {got['status']}, expected 0")
check(got["code"] == reference[2] == tool["code"],
      f"code {got['code']}, the reference's {reference[2]}, the tool's {tool['code']}")
check(json.loads(got["json"]) == tool, f"the JSON differs from the tool's:\n{got['json']}\n{tool}")
check(got["processor_text"] == reference[0] == got["groups"], "the report's processor text or groups")
check(got["digest"] == reference[1], f"digest {got['digest']}, the reference's {reference[1]}")
check(got["report_code"] == got["code"], "the report's code is not the code")
check(got["digest_service"] == tool["digest_service"], "the report's digest service")
check(got["hypervisor"] == str(int(tool["hypervisor"])), "the report's hypervisor")
check(got["hypervisor_vendor"] == (tool["hypervisor_vendor"] or ""), "the report's hypervisor vendor")
version = subprocess.run([cli, "--version"], capture_output=True, text=True).stdout.split()[-1]
check(got["version"] == version, f"version {got['version']}, the tool's {version}")

# Each documented error as its value: the failed code "-", and every digest context given back.
# The stand-in fails from its second digest on: its first, the check at binding, passes.
#   stand-in      step that fails   status  digest service says
cases = [(stepfailing, step, "-1", "libcrypto.so.3")
         for step in ("new", "digestbyname", "init", "update", "final")]
cases.append((incomplete, "none", "-2", "lacks the routine EVP_"))
for folder, step, status, service in cases:
    got, err = run({"LD_LIBRARY_PATH": folder, "AUTHCODE_FAKE_CRYPTO_FAIL": step,
                    "AUTHCODE_FAKE_CRYPTO_FAIL_FROM": "2"})
    what = f"{Path(folder).name}, step {step}"
    for key in ("status", "report_status", "json_status"):
        check(got[key] == status, f"{what}: {key} {got[key]}, expected {status}")
    report = json.loads(got["json"])
    check(got["code"] == got["report_code"] == report["code"] == "-", f"{what}: code {got['code']}, not -")
    check(got["digest"] == report["digest"] == "", f"{what}: a digest {got['digest']}")
    check(service in got["digest_service"] and got["digest_service"] == report["digest_service"],
          f"{what}: digest service '{got['digest_service']}' does not say '{service}'")
    check(got["processor_text"] == reference[0], f"{what}: the processor text is lost")
    if folder == stepfailing:
        check("fake-libcrypto: 0 contexts live at unload" in err, f"{what}: contexts not given back: {err}")

# A service that refuses MD5 or lies when it is checked at binding is not used: the built-in MD5
# gives the right code, and digest_service says why.
fips = Path(os.environ.get("TMPDIR", "/tmp")) / f"lib_test_fips_{os.getpid()}.cnf"
fips.write_text("openssl_conf = openssl_init\n[openssl_init]\nalg_section = evp_properties\n"
                "[evp_properties]\ndefault_properties = fips=yes\n")
refused, wrong = "built-in MD5 (libcrypto.so.3 refused MD5)", "built-in MD5 (libcrypto.so.3 gave a wrong MD5)"
#        what                              environment                                              digest service
checked = [("the stand-in fails at init",     {"LD_LIBRARY_PATH": stepfailing, "AUTHCODE_FAKE_CRYPTO_FAIL": "init"}, refused),
           ("the stand-in fails at final",    {"LD_LIBRARY_PATH": stepfailing, "AUTHCODE_FAKE_CRYPTO_FAIL": "final"}, refused),
           ("the stand-in lies",              {"LD_LIBRARY_PATH": stepfailing, "AUTHCODE_FAKE_CRYPTO_LIE": "1"}, wrong),
           ("the system's, FIPS only",        {"OPENSSL_CONF": str(fips)}, refused)]
try:
    for what, env, service in checked:
        got, _ = run(env)
        report = json.loads(got["json"])
        check(got["status"] == got["report_status"] == got["json_status"] == "0", f"{what}: status {got['status']}")
        check(got["code"] == report["code"] == reference[2], f"{what}: code {got['code']}, not {reference[2]}")
        check(got["digest"] == reference[1], f"{what}: digest {got['digest']}")
        check(got["digest_service"] == report["digest_service"] == service,
              f"{what}: digest service '{got['digest_service']}', not '{service}'")
finally:
    fips.unlink()

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("library from C: all checks passed" if not failures else "library from C: checks failed")
sys.exit(1 if failures else 0)
