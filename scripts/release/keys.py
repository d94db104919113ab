"""The publisher's key files: present, readable, and outside this source tree, where a `git add`
would take them into the history (build/ is ignored, so a file there is allowed)."""
import os
from pathlib import Path

from .command import Failure
from .source import SOURCE


def check_named_file(variable, path, command):
    """The file that the setting VARIABLE names, checked; a Failure under COMMAND's name otherwise."""
    if not (os.path.isfile(path) and os.access(path, os.R_OK)):
        raise Failure(f"{variable} names {path}, which is no readable file", command)
    resolved = Path(path).resolve()
    if resolved.is_relative_to(SOURCE) and not resolved.is_relative_to(SOURCE / "build"):
        raise Failure(
            f"{variable} names {path}, inside the source tree; keep signing keys and "
            "passphrases outside it",
            command,
        )
