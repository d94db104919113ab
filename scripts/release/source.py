"""Facts about the sources a release is made from: where they are, their version, their date,
their commit."""
import os
import re
import subprocess
from pathlib import Path

from .command import Failure

SOURCE = Path(__file__).resolve().parents[2]


def project_version(build):
    """The project version that configured the build folder BUILD."""
    cache = build / "CMakeCache.txt"
    if not cache.is_file():
        raise Failure(f"{build} is no configured build folder: run make build-win32")
    m = re.search(r"^CMAKE_PROJECT_VERSION:\w+=(\S+)$", cache.read_text(), re.M)
    if not m:
        raise Failure(f"no project version in {cache}")
    return m.group(1)


def git(*args):
    """git's output in the sources, or None where git or the checkout is missing."""
    try:
        run = subprocess.run(["git", "-C", str(SOURCE), *args], capture_output=True, text=True)
    except OSError:  # no git at all
        return None
    return run.stdout if run.returncode == 0 else None


def source_date_epoch():
    """SOURCE_DATE_EPOCH as a number of seconds: the environment's, else the last commit's time."""
    text = os.environ.get("SOURCE_DATE_EPOCH")
    if text is None:
        text = git("log", "-1", "--format=%ct")
        if text is None:
            raise Failure(
                "SOURCE_DATE_EPOCH is not set and the sources are no git checkout: set "
                "it to the release's time (seconds since 1970)"
            )
        text = text.strip()
    if not text.isdigit():
        raise Failure(f"SOURCE_DATE_EPOCH is {text!r}, not a number of seconds")
    return int(text)


def commit_description():
    """The commit the files are built from, as the sums' signature names it."""
    head = git("rev-parse", "HEAD")
    if head is None:
        return "unknown (no git checkout)"
    changes = git("status", "--porcelain", "--untracked-files=no")
    return head.strip() + (" with changes not committed" if changes else "")
