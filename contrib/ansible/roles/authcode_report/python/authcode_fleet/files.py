"""The controller's files: a report or a table is written whole (a new file renamed over the
old), only when its content changes, so a run in which nothing changed rewrites nothing; in
Ansible's check mode nothing is written, and the answer says what would be."""

import os
import tempfile

MODE = 0o644


def current(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return None


def write(path, content, check_mode):
    """(changed, the content before or None): path holds content afterwards, unless check_mode."""
    before = current(path)
    if before == content:
        return False, before
    if check_mode:
        return True, before
    folder = os.path.dirname(path)
    os.makedirs(folder, mode=0o755, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=folder, prefix=".authcode-")
    try:
        with os.fdopen(handle, "w", encoding="utf-8") as f:
            f.write(content)
        os.chmod(temporary, MODE)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
    return True, before


def diff(path, before, after):
    """What Ansible's --diff shows for one file."""
    return {"before_header": path, "after_header": path, "before": before or "", "after": after}
