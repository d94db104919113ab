#!/usr/bin/env python3
"""The report's layout as a build's program prints it (natively, or under Wine through the
runner given before it) against report-layout.txt, the one layout of every build.

Usage: report_layout_test.py EXPECTED [RUNNER...] PROGRAM
"""
import subprocess
import sys
from pathlib import Path

expected = Path(sys.argv[1]).read_text().split("\n")
done = subprocess.run(sys.argv[2:], capture_output=True, text=True)
printed = done.stdout.splitlines()
if done.returncode != 0 or printed != [line for line in expected if line]:
    sys.exit(
        f"FAIL: {' '.join(sys.argv[2:])} (exit {done.returncode}) printed\n{done.stdout}{done.stderr}"
        f"where every build lays the report out as\n{''.join(l + chr(10) for l in expected if l)}"
    )
print("report layout:", ", ".join(printed))
