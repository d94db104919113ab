"""What a report of `authcode-cli --json` is, checked with the rules the tool's own reader
applies (report/ReportReader.cpp): the key table, the code's form, the processor text and the
groups it joins, the suffix, the hypervisor vendor, and a code that is the code of its own
processor text. The key table, the suffix, the group keys, the size limit and the tool's exit
statuses are the tool's own, read from tool-contract.json, which the build writes from the tool's sources;
tests/fleet/report_schema_test.py holds the shipped file to the built one."""

import hashlib
import json
import math
import os
import re

from .language import N_, _

with open(
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "tool-contract.json"), encoding="utf-8"
) as _f:
    _CONTRACT = json.load(_f)

# authcode-cli refuses a larger report before reading it; its own reports are under 2 KiB.
MAX_REPORT_BYTES = _CONTRACT["max_report_bytes"]
# authcode-cli refuses values nested deeper; Python's own limit is far deeper, and code that
# walks a value (Ansible's included) would fail on the way there.
MAX_JSON_DEPTH = _CONTRACT["max_json_depth"]
SUFFIX = _CONTRACT["suffix"]
FAILED_CODE = _CONTRACT["failed_code"]  # the digest service failed
CODE = re.compile(r"(?:[0-9A-F]{6}-[0-9A-F]{6}|-)\Z")
GROUP_KEYS = tuple(_CONTRACT["group_keys"])
# authcode-cli's exit statuses by name: success, digest_failed, refused, missing_routine, code_changed.
EXIT_STATUSES = _CONTRACT["exit_statuses"]
PROCESSOR_TEXT = re.compile(r"([0-9A-F]{8})-([0-9A-F]{8})-([0-9A-F]{8})-([0-9A-F]{8})\Z")
VENDOR = re.compile(r"[\x20-\x7e]{1,12}\Z")
READ_AT = re.compile(r"[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\Z")

# The schema: each key of a report, whether it must be there, and the kinds of value it may
# hold. Other keys are left alone, as the tool leaves them (a later version may add some).
_KINDS = {"string": str, "boolean": bool, "array": list, "object": dict}
KEY_KINDS = {
    key["name"]: (
        key["required"],
        (_KINDS[key["type"]],) + ((type(None),) if key["nullable"] else ()),
    )
    for key in _CONTRACT["keys"]
}

FORGED = N_(
    "its report's code is not the code of its processor text: the report was edited or "
    "forged, and nothing of it is kept or compared"
)


def _refuse(text):
    raise ValueError(text)


def _finite(text):
    value = float(text)
    if not math.isfinite(value):
        raise ValueError(text)
    return value


def _nested_deeper(value, limit):
    """Whether value holds objects or lists nested more than limit deep (value itself is 1)."""
    todo = [(value, 1)]
    while todo:
        item, depth = todo.pop()
        if isinstance(item, (dict, list)):
            if depth > limit:
                return True
            todo.extend(
                (inner, depth + 1) for inner in (item.values() if isinstance(item, dict) else item)
            )
    return False


def json_object(text):
    """The JSON object that text holds, or None: larger than a report may be, not JSON (NaN,
    a number beyond a float), nested deeper than the tool reads, or not an object."""
    if not isinstance(text, str) or len(text) > MAX_REPORT_BYTES:
        return None
    if len(text.encode("utf-8", "surrogatepass")) > MAX_REPORT_BYTES:
        return None
    try:
        value = json.loads(text, parse_constant=_refuse, parse_float=_finite)
    except (ValueError, RecursionError):
        return None
    if not isinstance(value, dict) or _nested_deeper(value, MAX_JSON_DEPTH):
        return None
    return value


def code_of(processor_text):
    """The code the tool computes from a processor text: MD5 of the text and the suffix,
    digits 9-14 and 19-24."""
    digest = hashlib.md5((processor_text + SUFFIX).encode("ascii")).hexdigest().upper()
    return digest[8:14] + "-" + digest[18:24]


def report_problem(report):
    """The fixed note of the first rule the report breaks, or '' for a report as
    authcode-cli --json prints it. No note quotes the report."""
    for key, (required, kinds) in KEY_KINDS.items():
        if required and key not in report:
            return _('its report has no "%s"') % key
        if key in report and not isinstance(report[key], kinds):
            return _('its report\'s "%s" is not of its kind') % key
    if not CODE.match(report["code"]):
        return _("its report's code is not XXXXXX-XXXXXX")
    text = report["processor_text"]
    groups = PROCESSOR_TEXT.match(text)
    if text and not groups:
        return _("its report's processor text is not four groups of eight hexadecimal digits")
    named = report.get("groups")
    if groups:
        if not isinstance(named, dict) or [named.get(k) for k in GROUP_KEYS] != list(
            groups.groups()
        ):
            return _("its report's groups are not those its processor text joins")
    elif named is not None:
        return _("its report has groups but no processor text")
    if report.get("suffix", SUFFIX) != SUFFIX:
        return _("its report's suffix is not %s") % SUFFIX
    if report["code"] != FAILED_CODE and report["code"] != code_of(text):
        return _(FORGED)
    vendor = report.get("hypervisor_vendor")
    if vendor is not None and not VENDOR.match(vendor):
        return _("its report's hypervisor vendor is not 1 to 12 printable characters")
    return ""


def known_keys(report):
    """The report with the keys of the schema alone: what is kept and saved of a host's answer
    (a key's name is the host's choice too)."""
    return {key: report[key] for key in KEY_KINDS if key in report}


def read_saved(path):
    """(report, problem) of the report saved at path on the controller: (None, '') where there
    is none, (None, note) where the file is not a report the tool would take."""
    try:
        with open(path, "rb") as f:
            content = f.read(MAX_REPORT_BYTES + 1)
    except FileNotFoundError:
        return None, ""
    except OSError:
        return None, _("the saved report on the controller cannot be read")
    report = json_object(content.decode("utf-8", "replace"))
    if report is None:
        return None, _("the saved report on the controller is not a report of authcode-cli --json")
    problem = report_problem(report)
    if problem == _(FORGED):
        return None, (
            _(
                "the saved report on the controller was edited: its code is not the code of "
                "its processor text, so nothing is compared with it"
            )
        )
    if problem:
        return None, _("the saved report on the controller is not a report of authcode-cli --json")
    return report, ""


def saved_read_at(report):
    read_at = report.get("read_at")
    return read_at if isinstance(read_at, str) and READ_AT.match(read_at) else ""


def saved_content(report, read_at):
    """The file saved for a host: its checked report with the time it was read."""
    doc = dict(report)
    doc["read_at"] = read_at
    return json.dumps(doc, indent=2) + "\n"
