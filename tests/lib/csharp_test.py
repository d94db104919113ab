#!/usr/bin/env python3
"""AuthCode.cs under Debian's Mono against libauthcode.so.1: compiled with mcs beside a small
program, it gives the tool's code and JSON, raises AuthCodeException with the status when the
digest service fails, and its statuses and sizes are authcode.h's; the documentation's C#
example, built with it, prints the code.

The test vectors: the derivation written in C# agrees with every case, and the report's digest
and code follow from its text by it.

Usage: csharp_test.py AUTHCODE_CS HEADER LIBRARY CLI STEPFAILING_DIR [EXAMPLE_CS]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

authcode_cs, header, library, cli, stepfailing = sys.argv[1:6]
example = sys.argv[6] if len(sys.argv) > 6 else None
here = Path(__file__).resolve().parent
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


for tool in ("mcs", "mono"):
    if not shutil.which(tool):
        sys.exit(f"FAIL: {tool} is missing: run scripts/install-deps (mono-mcs, mono-runtime)")


def camel(name):
    """authcode.h's ERROR_DIGEST as C#'s ErrorDigest."""
    return "".join(part.capitalize() for part in name.split("_"))


defined = {
    camel(name): int(value)
    for name, value in re.findall(
        r"^#define AUTHCODE_(\w+)\s+\(?(-?\d+)\)?", Path(header).read_text(), re.M
    )
}
tool_code = subprocess.run([cli], capture_output=True, text=True, check=True).stdout.strip()
tool_json = subprocess.run(
    [cli, "--json"], capture_output=True, text=True, check=True
).stdout.strip()


def build(program, *sources):
    """A Mono program of AuthCode.cs and sources, its library name mapped to the library's file,
    as a Mono program on Linux maps it."""
    done = subprocess.run(
        ["mcs", "-nologo", "-warnaserror", f"-out:{program}", authcode_cs, *sources],
        capture_output=True,
        text=True,
    )
    if done.returncode != 0:
        sys.exit(
            f"FAIL: mcs does not compile AuthCode.cs with {sources}:\n{done.stdout}{done.stderr}"
        )
    Path(f"{program}.config").write_text(
        f'<configuration><dllmap dll="authcode" target="{Path(library).resolve()}"/></configuration>\n'
    )


with tempfile.TemporaryDirectory() as tmp:
    program = Path(tmp) / "probe.exe"
    build(program, str(here / "AuthCodeProbe.cs"))

    def probe(env=None, *arguments):
        done = subprocess.run(
            ["mono", str(program), *arguments],
            capture_output=True,
            text=True,
            env={**os.environ, **(env or {})},
        )
        if done.returncode != 0:
            sys.exit(
                f"FAIL: the C# program failed ({done.returncode}):\n{done.stdout}{done.stderr}"
            )
        lines = [line.split(" ", 1) for line in done.stdout.splitlines()]
        return lines, {key: value for key, value in lines}

    sys.path.insert(0, str(here.parent / "support"))
    import vectors

    lines, got = probe(None, str(vectors.VECTORS))
    cases = len(vectors.read())
    check(
        got.get("vectors") == f"{cases}/{cases}",
        f"C#'s derivation agrees with {got.get('vectors')} vectors: {lines}",
    )
    check(
        got.get("report-follows") == "True",
        "the report's digest and code do not follow from its text",
    )
    check(got.get("code") == tool_code, f"MachineCode() {got.get('code')}, the tool's {tool_code}")
    check(
        got.get("json") == tool_json,
        f"MachineReportJson() differs from the tool's JSON:\n{got.get('json')}\n{tool_json}",
    )
    check(
        got.get("version")
        == subprocess.run([cli, "--version"], capture_output=True, text=True).stdout.split()[-1],
        f"LibraryVersion() {got.get('version')}",
    )
    statuses = {
        name: int(value) for key, rest in lines if key == "status" for name, value in [rest.split()]
    }
    sizes = {
        name: int(value) for key, rest in lines if key == "size" for name, value in [rest.split()]
    }
    for name, value in {**statuses, **sizes}.items():
        check(
            defined.get(name) == value, f"C#'s {name} is {value}, authcode.h's {defined.get(name)}"
        )
    missing = [
        n
        for n, v in defined.items()
        if not n.endswith("Size") and not n.startswith("Version") and n not in statuses
    ]
    check(not missing, f"authcode.h's statuses {missing} are not in C#'s Status")

    # The digest service failing after its check at binding: the code "-" and the status.
    _, got = probe(
        {
            "LD_LIBRARY_PATH": stepfailing,
            "AUTHCODE_FAKE_CRYPTO_FAIL": "final",
            "AUTHCODE_FAKE_CRYPTO_FAIL_FROM": "2",
        }
    )
    check(
        got.get("code-error", "").startswith("ErrorDigest - "),
        f"a failed digest: {got.get('code-error')}",
    )
    check(
        got.get("json-error", "").startswith('ErrorDigest {"code":"-"'),
        f"a failed digest's report: {got.get('json-error')}",
    )

    if example:
        build(Path(tmp) / "example.exe", example)
        done = subprocess.run(
            ["mono", str(Path(tmp) / "example.exe")], capture_output=True, text=True
        )
        check(
            done.returncode == 0 and done.stdout.splitlines()[:1] == [tool_code],
            f"the documentation's C# example printed {done.stdout!r} {done.stderr!r}",
        )

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print("C# under Mono: all checks passed" if not failures else "C# under Mono: checks failed")
sys.exit(1 if failures else 0)
