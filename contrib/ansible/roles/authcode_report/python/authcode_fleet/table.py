"""The table of all hosts and the summary the play ends with. A host's row comes from its own
verdict while it is still in the play, from its saved report where --limit left it out."""

import os

from . import host_text, names, report_checks, status
from .language import N_, _

COLUMNS = [
    "host",
    "code",
    "processor_text",
    "hypervisor_vendor",
    "read_at",
    "status",
    "hosts_with_this_code",
    "note",
]

# The column names people read; the CSV's English header keeps the names above.
HEADINGS = {
    "host": N_("host"),
    "code": N_("code"),
    "processor_text": N_("processor text"),
    "hypervisor_vendor": N_("hypervisor vendor"),
    "read_at": N_("read at"),
    "status": N_("status"),
    "hosts_with_this_code": N_("hosts with this code"),
    "note": N_("note"),
}

# The files of a run, beside the hosts' reports.
CSV, MARKDOWN, SUMMARY = "authcode.csv", "authcode.md", "authcode-summary.txt"
BOM = "\ufeff"

NOT_READ = N_("no answer: unreachable, or a task failed before the code was read")
NOT_IN_RUN = N_("not in this run")
NO_COMPARE_TOOL = N_(
    "The controller has no authcode-cli, so no cause is named: install the authcode "
    "package on the controller (or name its tool with -e authcode_compare_cli=PATH), "
    "or run authcode-cli --compare OLD.json NEW.json where it is installed."
)


def table_rows(names_in_pattern, attempted, verdicts, reports_dir):
    """One row per host of the play's pattern, sorted by name. attempted are the hosts whose
    reading ran in this run, verdicts maps those that answered to their verdicts; a host outside
    --limit (or in a later batch) keeps the row of its saved report, so that a limited run does
    not shrink the table."""
    rows = []
    for name in sorted(str(n) for n in names_in_pattern):
        this = verdicts.get(name) if name in attempted else None
        report, note, was, likely_cause = {}, "", "", ""
        if not names.is_file_name(name):
            word, note = status.FAILED, _(names.BAD_NAME)
        elif this is not None:
            report = this["report"]
            word = (
                status.SAVED
                if this["status"] in (status.NEW, status.SAME) or this["save"]
                else this["status"]
            )
            note, was, likely_cause = this["note"], this["was"], this["likely_cause"]
        elif name in attempted:
            word, note = status.UNREACHABLE, _(NOT_READ)
        else:
            report, problem = report_checks.read_saved(os.path.join(reports_dir, name + ".json"))
            report = report or {}
            word, note = (
                (status.FAILED, problem)
                if problem
                else (status.SAVED, "")
                if report
                else (status.NOT_READ, _(NOT_IN_RUN))
            )
        read_at = this["read_at"] if this is not None else report_checks.saved_read_at(report)
        rows.append(
            {
                "host": name,
                "code": report.get("code", ""),
                "processor_text": report.get("processor_text", ""),
                "hypervisor_vendor": report.get("hypervisor_vendor") or "",
                "read_at": read_at,
                "status": word,
                "note": note,
                "was": was,
                "likely_cause": likely_cause,
            }
        )
    return count_holders(rows)


def count_holders(rows):
    """rows, each with how many rows hold its code where that is more than one."""
    holders = {}
    for row in rows:
        if report_checks.CODE.match(row["code"]) and row["code"] != report_checks.FAILED_CODE:
            holders.setdefault(row["code"], []).append(row["host"])
    for row in rows:
        count = len(holders.get(row["code"], []))
        row["hosts_with_this_code"] = str(count) if count > 1 else ""
    return rows


def _shown(row, column):
    """A cell as people read it: the status in their words, the rest as it stands."""
    return (
        _(status.SHOWN[row[column]])
        if column == "status" and row[column] in status.SHOWN
        else row[column]
    )


def csv_header(translated):
    """The CSV's column names in a language (translated: its gettext): the names of COLUMNS
    where the language has no words of its own."""
    return [
        translated(HEADINGS[c]) if translated(HEADINGS[c]) != HEADINGS[c] else c for c in COLUMNS
    ]


def csv_table(rows):
    """Every field quoted, no control character, no formula. Written with a byte-order mark:
    Excel on Chinese Windows reads a UTF-8 CSV without one as GBK."""
    lines = [",".join(csv_header(_))]
    lines += [",".join(host_text.csv_field(_shown(row, c)) for c in COLUMNS) for row in rows]
    return BOM + "".join(line + "\n" for line in lines)


def markdown_table(rows):
    """Every cell one line of text with what opens markup escaped."""
    lines = [
        "| " + " | ".join(_(HEADINGS[c]) for c in COLUMNS) + " |",
        "|" + "---|" * len(COLUMNS),
    ]
    lines += [
        "|" + "".join(" %s |" % host_text.markdown_cell(_shown(row, c)) for c in COLUMNS)
        for row in rows
    ]
    return "".join(line + "\n" for line in lines)


def accepted_count(verdicts):
    """How many saved reports this run replaced with an accepted code."""
    return sum(1 for v in verdicts.values() if v["status"] == status.CHANGED and v["save"])


def summary(rows, reports_dir, accepted, compare_cli):
    """The lines the play ends with (saved as SUMMARY without the accepted hosts): changed
    hosts with what accepting them takes, accepted hosts, codes held by more than one host,
    hosts that could not be read. Each line is plain."""
    lines = [
        _("Codes of %d hosts in %s/authcode.csv (and authcode.md).") % (len(rows), reports_dir)
    ]
    changed = [r for r in rows if r["status"] == status.CHANGED]
    if changed:
        accept = ",".join("%s:%s" % (r["host"], r["code"]) for r in changed)
        lines.append(
            (
                _(
                    "The code changed on 1 host: register the new code, then run again with "
                    "-e authcode_accept=%s"
                )
                % accept
            )
            if len(changed) == 1
            else _(
                "The code changed on %d hosts: register the new codes, then run again with "
                "-e authcode_accept=%s"
            )
            % (len(changed), accept)
        )
        lines += [
            _("%s: %s -> %s: %s")
            % (r["host"], r["was"], r["code"], r["likely_cause"] or _("no cause named"))
            for r in changed
        ]
        if not compare_cli:
            lines.append(_(NO_COMPARE_TOOL))
    else:
        lines.append(_("No code changed."))
    accepted = int(accepted)
    if accepted:
        lines.append(
            _("Accepted: the saved reports of 1 host now hold the new code.")
            if accepted == 1
            else _("Accepted: the saved reports of %d hosts now hold the new code.") % accepted
        )
    holders = {}
    for row in rows:
        if row["hosts_with_this_code"]:
            holders.setdefault(row["code"], []).append(row["host"])
    for code, hosts in sorted(holders.items()):
        lines.append(
            _("%s is the code of %d hosts, which the quotation service cannot tell apart: %s")
            % (code, len(hosts), _(", ").join(hosts))
        )
    unread = [r for r in rows if r["status"] in status.NOT_READ_ROWS]
    if unread:
        lines.append(
            _("Not read on 1 host:")
            if len(unread) == 1
            else _("Not read on %d hosts:") % len(unread)
        )
        lines += [
            _("%s: %s") % (r["host"], r["note"] or _(status.SHOWN[r["status"]])) for r in unread
        ]
    return [host_text.plain(line) for line in lines]


def summary_text(lines):
    return "".join(line + "\n" for line in lines)
