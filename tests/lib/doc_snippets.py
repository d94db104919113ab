#!/usr/bin/env python3
"""Writes a page's code snippets into a folder, each under the file name given in the comment
above it (<!-- file: NAME -->), so that the tests build and run exactly what the page shows
(docs/library.md). Fails when a snippet named on the command line is missing.

Usage: doc_snippets.py PAGE.md OUT_DIR [NAME...]
"""
import re
import sys
from pathlib import Path

page, out = Path(sys.argv[1]), Path(sys.argv[2])
snippets = dict(
    re.findall(r"^<!-- file: (\S+) -->\n```\w*\n(.*?)^```$", page.read_text(), re.M | re.S)
)
missing = [name for name in sys.argv[3:] if name not in snippets]
if missing:
    sys.exit(f"doc_snippets: {page} has no snippet {', '.join(missing)}")
out.mkdir(parents=True, exist_ok=True)
for name, text in snippets.items():
    path = out / name
    # Rewritten only when changed, so that a build does not redo what depends on them.
    if not path.exists() or path.read_text() != text:
        path.write_text(text)
