"""The play's settings, checked once on the controller before anything runs on a host. A wrong
setting raises SettingError, which ends the play."""

import os
import re
import shutil

from . import language, names

ACCEPTED_CODE = re.compile(r"[0-9A-F]{6}-[0-9A-F]{6}\Z")
FLAGS = {
    "true": True,
    "yes": True,
    "1": True,
    "on": True,
    "false": False,
    "no": False,
    "0": False,
    "off": False,
}
MAX_TIMEOUT = 24 * 60 * 60
# A language or locale name: zh_CN, zh-Hant-TW, zh_HK.UTF-8, en.
LANGUAGE_NAME = re.compile(
    r"[A-Za-z]{1,8}(?:[_-][A-Za-z0-9]{1,8})*(?:\.[A-Za-z0-9-]+)?(?:@[A-Za-z0-9]+)?\Z"
)


class SettingError(ValueError):
    pass


def fixed_settings(
    reports_dir, accept, fail_on_change, hosts, timeout, compare_cli, language_name=""
):
    if not isinstance(reports_dir, str) or not reports_dir.startswith("/"):
        raise SettingError("authcode_reports_dir must be an absolute path")
    flag = str(fail_on_change).strip().lower()
    if flag not in FLAGS:
        raise SettingError("authcode_fail_on_change must be true or false")
    if not isinstance(hosts, str) or not hosts.strip():
        raise SettingError("authcode_hosts must be an inventory pattern")
    return {
        "reports_dir": reports_dir.rstrip("/") or "/",
        "accept": accepted_codes(accept),
        "fail_on_change": FLAGS[flag],
        "hosts": hosts,
        "timeout": seconds(timeout),
        "compare_cli": controller_tool(compare_cli),
        "language": text_language(language_name),
    }


def text_language(name):
    """authcode_language as en, zh_CN or zh_TW; empty: the controller's own language."""
    if name in (None, "", False):
        return language.language_of_environment()
    text = str(name).strip()
    found = language.language_of_name(text) if LANGUAGE_NAME.match(text) else None
    if not found:
        raise SettingError(
            "authcode_language must be a language the table is written in, such as zh_CN, "
            "zh_TW or en (or empty, for the controller's own); not " + repr(str(name))[:40]
        )
    return found


def seconds(timeout):
    """authcode_timeout as whole seconds, 1 to a day."""
    text = str(timeout).strip()
    if isinstance(timeout, bool) or not text.isdigit() or not 1 <= int(text) <= MAX_TIMEOUT:
        raise SettingError(
            "authcode_timeout must be a number of seconds from 1 to %d" % MAX_TIMEOUT
        )
    return int(text)


def controller_tool(compare_cli):
    """The controller's authcode-cli as an absolute path, or '' where there is none (the table
    is then written without causes). Looked up here, once, in the controller's PATH."""
    if compare_cli in (None, "", False):
        return ""
    found = shutil.which(str(compare_cli))
    return os.path.abspath(found) if found else ""


def accepted_codes(accept):
    """authcode_accept as {host: code}: HOST:CODE entries, in one text (separated by commas or
    spaces) or a list. Accepting names the code that was reviewed, so a host that shows
    another code by the time of the accepting run stays changed."""
    if accept in (None, "", False) or (
        isinstance(accept, str) and accept.strip().lower() in ("false", "no")
    ):
        return {}
    entries = re.split(r"[\s,]+", accept.strip()) if isinstance(accept, str) else accept
    if not isinstance(entries, (list, tuple)):
        entries = [entries]
    codes = {}
    for entry in entries:
        host, _, code = str(entry).rpartition(":")
        if not names.is_file_name(host) or not ACCEPTED_CODE.match(code):
            raise SettingError(
                "authcode_accept names each host with the code the review showed, such as "
                "authcode_accept=beta:5AAFBA-037C99 (the summary of the review run prints it); "
                "this is not such an entry: " + repr(str(entry))[:80]
            )
        codes[host] = code
    return codes
