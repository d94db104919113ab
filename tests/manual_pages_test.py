#!/usr/bin/env python3
"""Every manual page renders as a reader's man shows it (man -l, groff with every warning on)
without a warning, in the C locale and in each Chinese one, on a narrow, the usual and a wide
terminal; and a Chinese page written without the Chinese line breaking is caught, so that the
check is known to see the fault.

Usage: manual_pages_test.py PAGES_DIR LOCALES_DIR
  PAGES_DIR    packaging/linux: PROGRAM.1 and PROGRAM.LANGUAGE.1
  LOCALES_DIR  the Chinese locales the build makes (test-locales)
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

pages_dir, locales = Path(sys.argv[1]), Path(sys.argv[2])
LOCALES = ("C.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8")
# The locale decides how man calls groff, the width where lines break: each locale at the usual
# width, and the narrow and the wide terminal once.
SETTINGS = [(locale, 80) for locale in LOCALES] + [("C.UTF-8", 60), ("C.UTF-8", 120)]
# The NAME section's heading in each language of the pages: it shows the page was rendered.
HEADINGS = {"": "NAME", "zh_CN": "名称", "zh_TW": "名稱"}
# A Chinese paragraph with no blank in it, long enough to be broken at every width.
UNBROKEN = "认证码由处理器标识算出，处理器型号和处理器特性相同的计算机显示相同的认证码。" * 4

failures = []


def environment(locale, width):
    env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "LC_ALL": locale,
        "MANWIDTH": str(width),
    }
    if locale != "C.UTF-8":  # C.UTF-8 is the system's; the Chinese ones are the build's
        env["LOCPATH"] = str(locales)
    return env


def render(page, locale, width):
    """(exit status, output, warnings) of man -l PAGE."""
    run = subprocess.run(
        ["man", "--warnings=w", "-E", "UTF-8", "-l", str(page)],
        capture_output=True,
        text=True,
        env=environment(locale, width),
    )
    return run.returncode, run.stdout, run.stderr.strip()


def language(page):
    parts = page.name.split(".")
    return parts[1] if len(parts) == 3 else ""


for tool in ("man", "groff", "preconv"):
    if shutil.which(tool) is None:
        sys.exit(f"FAIL: {tool} is missing: run scripts/install-deps (man-db, groff-base)")
for locale in LOCALES:
    run = subprocess.run(
        ["locale", "charmap"], capture_output=True, text=True, env=environment(locale, 80)
    )
    if run.stdout.strip() != "UTF-8" or run.stderr:
        sys.exit(
            f"FAIL: the locale {locale} is missing from {locales}: build the target test_locales "
            f"(locale says {run.stderr.strip() or run.stdout.strip()})"
        )

pages = sorted(pages_dir.glob("*.1"))
if not pages:
    sys.exit(f"FAIL: no manual page in {pages_dir}")
for page in pages:
    heading = HEADINGS.get(language(page))
    if heading is None:
        failures.append(f"{page.name}: a language with no heading in this test: {language(page)}")
        continue
    for locale, width in SETTINGS:
        status, out, warnings = render(page, locale, width)
        where = f"{page.name} under {locale}, {width} columns"
        if status != 0 or warnings:
            failures.append(f"{where}: exit {status}: {warnings}")
        elif heading not in out:
            failures.append(f"{where}: no section {heading} in what man shows")

# The fault the Chinese pages guard against: without their line breaking, groff warns.
with tempfile.TemporaryDirectory() as tmp:
    fixture = Path(tmp) / "unbroken.zh_CN.1"
    fixture.write_text(
        f".TH UNBROKEN 1\n.SH 名称\nunbroken \\- 测试\n.SH 描述\n{UNBROKEN}\n", encoding="utf-8"
    )
    status, _, warnings = render(fixture, "zh_CN.UTF-8", 80)
    if "can't break line" not in warnings and "cannot adjust line" not in warnings:
        failures.append(
            f"a Chinese page without Chinese line breaking rendered without a warning "
            f"(exit {status}): the check would miss the fault"
        )

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
print(
    f"manual pages: {len(pages)} pages, {'failed' if failures else 'all render without a warning'}"
)
sys.exit(1 if failures else 0)
