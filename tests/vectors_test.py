#!/usr/bin/env python3
"""The published test vectors, and the command-line tool against them: each case's digest and
code follow from its text (Python's MD5), and the tool, which reads a report only when its code
follows from its processor text, reads a report of each case and none with a code altered.

Usage: vectors_test.py CLI [VECTORS]
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "support"))
import vectors  # noqa: E402

cli = sys.argv[1]
cases = vectors.read(*sys.argv[2:3])
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


check(
    len(cases) >= 5 and any(text == "" for text, _, _ in cases),
    f"too few cases, or none without a text: {cases}",
)
with tempfile.TemporaryDirectory() as tmp:
    report = Path(tmp) / "report.json"
    for text, digest, code in cases:
        what = text or "(no processor text)"
        check(
            vectors.derive(text) == (digest, code),
            f"{what}: the file says {digest} {code}, MD5 gives {vectors.derive(text)}",
        )
        #        code given             the tool reads it
        for given, accepted in ((code, True), (code[::-1], False)):
            report.write_text(json.dumps({"code": given, "processor_text": text, "digest": digest}))
            done = subprocess.run(
                [cli, "--compare", str(report), str(report), "--json"],
                capture_output=True,
                text=True,
                env={"LANG": "C.UTF-8", "PATH": "/usr/bin:/bin"},
            )
            if accepted:
                check(
                    done.returncode == 0 and json.loads(done.stdout)["same_code"] is True,
                    f"{what}: the tool does not accept the code {given}: {done.returncode} {done.stdout} {done.stderr}",
                )
            else:
                check(
                    done.returncode == 2 and "edited or damaged" in done.stderr,
                    f"{what}: the tool accepts the altered code {given}: {done.returncode} {done.stderr}",
                )

for f in failures:
    print("FAIL:", f, file=sys.stderr)
print(f"vectors: {len(cases)} cases, the tool agrees" if not failures else "vectors: checks failed")
sys.exit(1 if failures else 0)
