"""The words of a host's status. A verdict says what one host's answer means; a row of the
table says where the host stands (the README's table explains each word). The words stay
as they are in every verdict; the table shows each in the reader's language (SHOWN)."""

from .language import N_

# A verdict, and a row where the word is the same.
NEW = "new"  # a first report: saved as it is read
SAME = "same"  # the code of the saved report
CHANGED = "changed"  # another code than the saved report's
MISSING = "missing"  # no authcode-cli on the host
FAILED = "failed"  # no code could be taken from the answer, or the host's name is refused

# A row only.
SAVED = "saved"  # the code is the one saved: new, same, or an accepted change
UNREACHABLE = "unreachable"  # no answer from Ansible's connection
NOT_READ = "not read"  # outside --limit, without a saved report

# The rows the summary lists as not read.
NOT_READ_ROWS = (MISSING, FAILED, UNREACHABLE)

# Each word as the table and the summary show it, translated where it is shown.
SHOWN = {
    NEW: N_("new"),
    SAME: N_("same"),
    CHANGED: N_("changed"),
    MISSING: N_("missing"),
    FAILED: N_("failed"),
    SAVED: N_("saved"),
    UNREACHABLE: N_("unreachable"),
    NOT_READ: N_("not read"),
}
