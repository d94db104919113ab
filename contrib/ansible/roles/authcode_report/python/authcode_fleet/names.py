"""Which inventory names may name a file and a row. Names come from the inventory, which dynamic
inventories fill from cloud tags, so a name is used only where it is made of these characters
and is neither "." nor ".."."""

import re

HOST_NAME = re.compile(r"[A-Za-z0-9._:-]+\Z")


def is_file_name(name):
    return isinstance(name, str) and bool(HOST_NAME.match(name)) and name not in (".", "..")


def file_name(name):
    """name where it may name a file, else ''."""
    return name if is_file_name(name) else ""


# The note of a host whose name may not name a file.
BAD_NAME = (
    "the inventory name is not letters, digits and . _ : - (or is . or ..): no file "
    "or command is made from it"
)
