"""The published test vectors (lib/authcode-vectors.txt): processor texts with the digest and the
code made from each, and the derivation written once more here, with Python's own MD5, to check
them and the faces' results against."""

import hashlib
from pathlib import Path

VECTORS = Path(__file__).resolve().parents[2] / "lib" / "authcode-vectors.txt"
SUFFIX = "826194"


def read(path=VECTORS):
    """[(processor_text, digest, code)]; "-" in the file stands for the empty text."""
    cases = []
    for line in Path(path).read_text(encoding="ascii").splitlines():
        if line and not line.startswith("#"):
            text, digest, code = line.split(" ")
            cases.append(("" if text == "-" else text, digest, code))
    return cases


def derive(processor_text):
    """(digest, code) of a processor text: MD5 of the text and the suffix, digits 9-14 and 19-24."""
    digest = hashlib.md5((processor_text + SUFFIX).encode("ascii")).hexdigest().upper()
    return digest, digest[8:14] + "-" + digest[18:24]
