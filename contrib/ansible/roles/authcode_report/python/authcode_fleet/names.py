"""Which inventory names may name a file and a row. Names come from the inventory, which dynamic
inventories fill from cloud tags, so a name is used only where it reads as what it is: letters
of any script and ASCII digits, with . _ : - between them. Refused: "." and "..", path
separators, controls, format characters and spaces; a name that is not in NFC (two spellings
of one name would be two files); compatibility forms such as fullwidth letters, digits or
slashes (NFKC changes them: "ａｌｐｈａ" would pass for "alpha"); other digits than 0-9; and
letters of two alphabets that share look-alike letters (Latin, Greek, Cyrillic: "аlpha" with
a Cyrillic а). Chinese, Japanese and Korean beside ASCII are one name, as people write them."""

import unicodedata

from .language import N_

# Characters other than letters that a name may hold: what the ASCII rule always allowed.
_MARKS = frozenset("._:-")
# Scripts written together in East Asia, counted as one.
_EAST_ASIAN = frozenset(("CJK", "HIRAGANA", "KATAKANA", "HANGUL", "BOPOMOFO", "IDEOGRAPHIC"))
# Alphabets whose letters look alike; a name holds letters of one of them at most.
_LOOK_ALIKE = frozenset(("LATIN", "GREEK", "CYRILLIC"))
# The file is the name with ".json"; most file systems allow 255 bytes.
MAX_NAME_BYTES = 255 - len(".json")


def _script(c):
    """The script of a letter, as the first word of its Unicode name."""
    name = unicodedata.name(c, "")
    word = name.split(" ")[0] if name else ""
    return "CJK" if word in _EAST_ASIAN else word


def is_file_name(name):
    if not isinstance(name, str) or not name or name in (".", ".."):
        return False
    if len(name.encode("utf-8", "surrogatepass")) > MAX_NAME_BYTES:
        return False
    if unicodedata.normalize("NFKC", name) != name or unicodedata.normalize("NFC", name) != name:
        return False
    alphabets = set()
    previous = ""
    for c in name:
        category = unicodedata.category(c)
        if c.isascii():
            if not (c.isalnum() or c in _MARKS):
                return False
            if c.isalpha():
                alphabets.add("LATIN")
        elif category.startswith("L"):
            script = _script(c)
            if not script:
                return False
            if script in _LOOK_ALIKE:
                alphabets.add(script)
        elif category in ("Mn", "Mc"):
            # A combining mark belongs to the letter before it.
            if not previous or unicodedata.category(previous)[0] not in "LM":
                return False
        else:
            return False
        previous = c
    return len(alphabets) <= 1


def file_name(name):
    """name where it may name a file, else ''."""
    return name if is_file_name(name) else ""


# The note of a host whose name may not name a file.
BAD_NAME = N_(
    "the inventory name is not letters, digits and . _ : - (or is . or .., or mixes "
    "look-alike alphabets or forms): no file or command is made from it"
)
