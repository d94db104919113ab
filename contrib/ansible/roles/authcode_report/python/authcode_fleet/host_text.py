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
HIDDEN = frozenset(("Cc", "Cf", "Zl", "Zp", "Cs", "Co", "Cn"))
# What a Markdown cell may hold as it is: nothing here opens markup, an entity or a link (Chinese,
# Japanese and Korean letters, and the Chinese comma, stops, colon and parentheses, are text alone).
INERT = re.compile(
    "[A-Za-z0-9 :\\-\u3001\u3002\u3040-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uac00-\ud7a3"
    "\uff08\uff09\uff0c\uff1a\uff1b]*\\Z"
)
# A spreadsheet reads a cell that starts so as a formula; in a locale whose separator is ";"
# a cell may also start after a ";" (or "," or a tab) inside a quoted field.
FORMULA = re.compile(r"(^|[;,\t])(?=[=+@]|-.)")


def _shown(c, keep):
    if " " <= c <= "~" or c in keep:
        return c
    if unicodedata.category(c) not in HIDDEN:
        return c
    code = ord(c)
    return (
        "\\x%02X" % code
        if code < 0x100
        else "\\u%04X" % code
        if code < 0x10000
        else "\\U%08X" % code
    )


def plain(value, keep=""):
    """One printable line of valid UTF-8 (with keep, such as line breaks, left as they are)."""
    text = "" if value is None else str(value)
    return "".join(_shown(c, keep) for c in _valid(text))


def _valid(text):
    """text as valid UTF-8: bytes that were not UTF-8 (kept as surrogates when decoded) and
    lone surrogates (which JSON can spell) become U+FFFD."""
    try:
        raw = text.encode("utf-8", "surrogateescape")
    except UnicodeEncodeError:
        raw = text.encode("utf-8", "surrogatepass")
    return raw.decode("utf-8", "replace")


def cut(value):
    """A text a host chose, cut to what a note may hold, then made plain."""
    text = value if isinstance(value, str) else ""
    if len(text) > MAX_HOST_TEXT:
        text = text[: MAX_HOST_TEXT - 3] + "..."
    return plain(text)


def markdown_cell(value):
    """One line of text, inert in GitHub-flavoured Markdown by construction: as it is where it
    is made of letters, digits, spaces, ":" and "-", else a code span, whose contents Markdown
    shows as they are. The span's backticks outnumber any run inside it, and a space pads each
    end (one is taken off each again), so a backtick at an end still shows. A table cell ends
    at a "|" even inside a span, unless it is written "\\|", which the table turns back into
    "|" before the span is read."""
    text = plain(re.sub(r"\r\n|[\r\n]", " ", "" if value is None else str(value)))
    if INERT.match(text):
        return text
    fence = "`" * (1 + max((len(run) for run in re.findall("`+", text)), default=0))
    return fence + " " + text.replace("|", "\\|") + " " + fence


def csv_field(value):
    text = FORMULA.sub(r"\1'", plain(value))
    return '"' + text.replace('"', '""') + '"'
