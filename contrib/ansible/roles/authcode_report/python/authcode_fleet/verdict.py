"""What one host's answer means, decided on the controller. The host ran `authcode-cli --json`
and nothing else; its answer passes the report checks before anything of it is kept, the
controller compares its code with the saved one itself, and only for a code that changed does
the controller's own authcode-cli explain the cause, from the two reports (--compare OLD NEW).
No note quotes a host's answer except the first line of its error output, made plain."""

import datetime
import json
import os
import subprocess
import tempfile

from . import host_text, names, report_checks, status
from .language import N_, _

TOO_LARGE = N_("printed more than 64 KiB: refused unread")
NO_REPORT = N_("printed no report of authcode-cli --json")
FAILED_DIGEST = N_("exit 1: the digest service failed")
# "-" is what a failed digest gives, and the tool then exits 1; a "-" with exit 0 is a lie that
# would stand where a code should.
NO_CODE_BUT_SUCCESS = N_(
    'its report has no code ("-") but the tool exited 0: only a failed digest '
    'gives "-", with exit 1'
)
SHADOWED = N_(
    "a fact of the host names it otherwise than the inventory: no file or command is "
    "made from it"
)
# How long the controller's own comparison may take; it reads two small files.
COMPARE_SECONDS = 60


def failed(note, word=status.FAILED):
    return {
        "status": word,
        "report": {},
        "read_at": "",
        "save": False,
        "was": "",
        "cause": "",
        "likely_cause": "",
        "accepted": "",
        "note": note,
    }


def first_line(text):
    lines = (text or "")[:4096].splitlines()
    return lines[0] if lines else ""


def now_utc():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def host_verdict(answer, saved_path, accepted, cli, compare_cli, timeout):
    """This host's row: status (missing, failed, new, same or changed), the checked report,
    whether it is saved, and a note. answer holds rc, stdout and stderr of the host's command,
    or timed_out. A failed code is only exit 1 with a report whose code is "-": it fails the
    host, and no other answer may carry "-"."""
    if answer.get("timed_out"):
        return failed(
            _("no answer within %d s (authcode_timeout): the command was ended") % timeout
        )
    if answer.get("too_large"):
        return failed(_(TOO_LARGE))
    rc, stdout = answer.get("rc"), answer.get("stdout")
    if (
        isinstance(stdout, str)
        and len(stdout.encode("utf-8", "surrogatepass")) > report_checks.MAX_REPORT_BYTES
    ):
        return failed(_(TOO_LARGE))
    if rc == 127:
        return failed(_("%s not found on the host") % host_text.cut(cli), word=status.MISSING)
    if not isinstance(rc, int):
        return failed(_("the command could not be started"))
    success, digest_failed = (
        report_checks.EXIT_STATUSES[name] for name in ("success", "digest_failed")
    )
    report = report_checks.json_object(stdout) if rc in (success, digest_failed) else None
    problem = report_checks.report_problem(report) if report is not None else _(NO_REPORT)
    if rc == digest_failed and not problem and report["code"] == report_checks.FAILED_CODE:
        return failed(_(FAILED_DIGEST))
    if rc != success:
        return failed(_("exit %d: %s") % (rc, host_text.cut(first_line(answer.get("stderr")))))
    if problem:
        return failed(problem)
    if report["code"] == report_checks.FAILED_CODE:
        return failed(_(NO_CODE_BUT_SUCCESS))
    report = report_checks.known_keys(report)
    row = {
        "status": status.NEW,
        "report": report,
        "read_at": now_utc(),
        "save": True,
        "was": "",
        "cause": "",
        "likely_cause": "",
        "accepted": accepted,
        "note": "",
    }
    saved, problem = report_checks.read_saved(saved_path)
    if problem:
        return failed(problem)
    if saved is None:
        return row
    row["save"] = False
    if saved["code"] == report["code"]:
        row["status"] = status.SAME
        row["read_at"] = report_checks.saved_read_at(saved)
        return row
    row["status"] = status.CHANGED
    row["was"] = saved["code"]
    row["save"] = accepted == report["code"]
    if not row["save"]:
        row["cause"], row["likely_cause"] = explain(compare_cli, saved_path, report)
        row["note"] = (
            _("was %s (%s)") % (saved["code"], row["cause"])
            if row["cause"]
            else _("was %s") % saved["code"]
        )
        if accepted:
            row["note"] += _("; the accepted code was %s") % accepted
    return row


def task_outcome(host, fail_on_change):
    """(failure, warning) of the host's task, each a message or '': a host that could not be
    read fails with its note; a changed code that was not accepted warns (a warning names its
    host), or fails with fail_on_change."""
    if host["status"] in (status.MISSING, status.FAILED):
        return host_text.plain(host["note"]), ""
    if host["status"] != status.CHANGED or host["save"]:
        return "", ""
    code = host["report"]["code"]
    message = host_text.plain(
        _(
            "The authentication code changed from %s to %s: %s Register the new code, then run "
            "again with -e authcode_accept=%s:%s"
        )
        % (host["was"], code, host["likely_cause"] or _("see the summary."), host["name"], code)
    )
    return (message, "") if fail_on_change else ("", host_text.plain(host["name"]) + ": " + message)


def explain(compare_cli, saved_path, report):
    """(cause word, sentence) of `authcode-cli --compare SAVED NEW --json` on the controller,
    or ('', '') where the controller has no such tool or it gives no answer."""
    if not compare_cli:
        return "", ""
    with tempfile.TemporaryDirectory(prefix="authcode-compare-") as folder:
        new_path = os.path.join(folder, "new.json")
        with open(new_path, "w") as f:
            json.dump(report, f)
        try:
            done = subprocess.run(
                [compare_cli, "--compare", saved_path, new_path, "--json"],
                stdin=subprocess.DEVNULL,
                capture_output=True,
                text=True,
                errors="replace",
                timeout=COMPARE_SECONDS,
            )
        except (OSError, subprocess.TimeoutExpired):
            return "", ""
    if done.returncode not in (
        report_checks.EXIT_STATUSES["success"],
        report_checks.EXIT_STATUSES["code_changed"],
    ):
        return "", ""
    answer = report_checks.json_object(done.stdout) or {}
    # The tool's JSON says its sentence in English; its catalogue holds the same sentence.
    sentence = answer.get("likely_cause")
    return host_text.cut(answer.get("cause")), host_text.cut(
        _(sentence) if isinstance(sentence, str) and sentence else sentence
    )


def pinned_name(task_vars):
    """This host's inventory name, before anything ran on it, as a file may be named after it;
    (name, '') or ('', note). A fact of the same name, left by an earlier play in a fact cache,
    would shadow the inventory's."""
    name = task_vars.get("inventory_hostname")
    facts = task_vars.get("ansible_facts") or {}
    if "inventory_hostname" in facts or name not in (task_vars.get("ansible_play_hosts_all") or []):
        return "", _(SHADOWED)
    name = names.file_name(str(name))
    return (name, "") if name else ("", _(names.BAD_NAME))
