"""A download's read-me in each language the programs speak. The English one names the set
(packaging/win32/README.txt); its translations lie beside it with the catalogue's name before
the suffix (README.zh_CN.txt, README.zh_TW.txt). In the zip they are README.txt,
README.zh_CN.txt and README.zh_TW.txt: ASCII names, which every unzipper shows alike."""
from pathlib import Path

from .archive import PLAIN, notepad_text
from .command import Failure

LANGUAGES = ("", ".zh_CN", ".zh_TW")  # English first: the name a reader looks for


def sources(english):
    """The read-me's files, English first."""
    english = Path(english)
    return [english.with_name(english.stem + language + english.suffix) for language in LANGUAGES]


def check(english):
    for path in sources(english):
        if not path.is_file():
            raise Failure(f"{path} is missing: every read-me comes in each language")


def members(english, wheel=None):
    """The zip's members [(name, bytes, mode)] of the read-me ENGLISH and its translations.
    WHEEL: the name of the wheel beside them, which the read-me calls @WHEEL@ (a command prompt
    expands no wildcard, so the reader is given the name to type)."""
    check(english)
    out = []
    for language, path in zip(LANGUAGES, sources(english)):
        text = path.read_text(encoding="utf-8")
        if wheel is not None:
            text = text.replace("@WHEEL@", wheel)
        out.append((f"README{language}.txt", notepad_text(text), PLAIN))
    return out
