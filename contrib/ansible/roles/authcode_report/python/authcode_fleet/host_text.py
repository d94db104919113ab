"""Text a host chose, made fit to show. `plain` is the one sanitizer every such text passes:
valid UTF-8 (a lone surrogate or a byte that is not UTF-8 becomes U+FFFD), one line, and every
control or format character shown as \\xNN or \\uNNNN, so that no host can add a line to the
summary, send a terminal sequence, or hide or reorder characters. The table formats escape on
top of it."""

import re
import unicodedata

# What is kept of a text a host chose (an error line, a cause).
MAX_HOST_TEXT = 200

# Categories never shown raw: controls, format characters (bidirectional marks, zero-width
# characters, the soft hyphen, the byte-order mark), line and paragraph separators,
# surrogates, private use and unassigned code points.
HIDDEN = frozenset(('Cc', 'Cf', 'Zl', 'Zp', 'Cs', 'Co', 'Cn'))
# Markdown: every character that opens markup, and the tildes of struck-out text.
MARKDOWN = re.compile(r'([\\`<>&\[\]|*_~])')
# GitHub-flavoured Markdown links bare addresses; an escaped ":" "." or "@" stops it.
AUTOLINK = re.compile(r'(?i)(\b(?:https?|ftp|mailto|xmpp)):|(\bwww)\.|@')
# A spreadsheet reads a cell that starts so as a formula; in a locale whose separator is ";"
# a cell may also start after a ";" (or "," or a tab) inside a quoted field.
FORMULA = re.compile(r"(^|[;,\t])(?=[=+@]|-.)")


def _shown(c, keep):
    if ' ' <= c <= '~' or c in keep:
        return c
    if unicodedata.category(c) not in HIDDEN:
        return c
    code = ord(c)
    return '\\x%02X' % code if code < 0x100 else '\\u%04X' % code if code < 0x10000 else '\\U%08X' % code


def plain(value, keep=''):
    """One printable line of valid UTF-8 (with keep, such as line breaks, left as they are)."""
    text = '' if value is None else str(value)
    return ''.join(_shown(c, keep) for c in _valid(text))


def _valid(text):
    """text as valid UTF-8: bytes that were not UTF-8 (kept as surrogates when decoded) and
    lone surrogates (which JSON can spell) become U+FFFD."""
    try:
        raw = text.encode('utf-8', 'surrogateescape')
    except UnicodeEncodeError:
        raw = text.encode('utf-8', 'surrogatepass')
    return raw.decode('utf-8', 'replace')


def cut(value):
    """A text a host chose, cut to what a note may hold, then made plain."""
    text = value if isinstance(value, str) else ''
    if len(text) > MAX_HOST_TEXT:
        text = text[:MAX_HOST_TEXT - 3] + '...'
    return plain(text)


def markdown_cell(value):
    text = re.sub(r'\r\n|[\r\n]', ' ', '' if value is None else str(value))
    text = MARKDOWN.sub(r'\\\1', plain(text))
    return AUTOLINK.sub(_unlinked, text)


def _unlinked(match):
    scheme, www = match.group(1), match.group(2)
    return scheme + '\\:' if scheme else www + '\\.' if www else '\\@'


def csv_field(value):
    text = FORMULA.sub(r"\1'", plain(value))
    return '"' + text.replace('"', '""') + '"'
