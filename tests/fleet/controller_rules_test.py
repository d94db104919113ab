#!/usr/bin/python3
"""The fleet role's controller-side rules as plain Python, case by case: which answers pass the
report checks, what a host's answer and its saved report make of its row, what a host's text
becomes in the tables, and which settings pass.
Usage: tests/fleet/controller_rules_test.py [AUTHCODE-CLI]   (the tool names the causes)"""

import csv
import io
import json
import os
import pathlib
import sys
import tempfile

SOURCE = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "contrib" / "ansible" / "roles" / "authcode_report" / "python"))
sys.path.insert(0, str(SOURCE / "tests" / "support"))
from authcode_fleet import (  # noqa: E402
    host_text,
    language,
    merge,
    names,
    report_checks,
    settings,
    table,
    verdict,
)
import fake_report  # noqa: E402
from checks import check, finish  # noqa: E402

GOOD = fake_report.report(
    "178BFBFF-00B00F21-00000000-00000000", hypervisor=True, hypervisor_vendor="bhyve bhyve "
)
OTHER = fake_report.with_group(GOOD, 1, 0x000906EA)


def nested(depth):
    value = {}
    for _ in range(depth):
        value = {"x": value}
    return value


def changed(**values):
    report = json.loads(json.dumps(GOOD))
    for key, value in values.items():
        if value is None:
            report.pop(key, None)
        else:
            report[key] = value
    return json.dumps(report)


# answer printed by the host                                  the note ('' passes)
REPORTS = [
    (json.dumps(GOOD), ""),
    (changed(code="-"), ""),
    (changed(processor_text="", groups={}), "groups but no processor text"),
    (json.dumps(fake_report.report("")), ""),
    (changed(code="5aafba-037c99"), "code is not"),
    (changed(code="5AAFBA-037C9"), "code is not"),
    (changed(code="5AAFBA-037C99\n"), "code is not"),
    (changed(code=None), 'has no "code"'),
    (changed(code=5), '"code" is not of its kind'),
    (changed(processor_text="178BFBFF-00B00F21-00000000"), "processor text is not"),
    (changed(processor_text="178bfbff-00B00F21-00000000-00000000"), "processor text is not"),
    (changed(groups={"feature_flags": "178BFBFF"}), "groups are not"),
    (changed(groups=None), "groups are not"),
    (changed(hypervisor_vendor=""), "vendor is not"),
    (changed(hypervisor_vendor="thirteen char"), "vendor is not"),
    (changed(hypervisor_vendor="bhyve\n\n<!--"), "vendor is not"),
    (changed(hypervisor_vendor=None), ""),
    (changed(hypervisor="yes"), '"hypervisor" is not of its kind'),
    (changed(suffix="826195"), "suffix is not"),
    (changed(signature=[]), '"signature" is not of its kind'),
    (json.dumps(fake_report.forged(GOOD)), "not the code of its processor text"),
    (changed(code=OTHER["code"]), "not the code of its processor text"),
    ("[]", "no report"),
    ('{"code": NaN}', "no report"),
    ('{"code": 1e999}', "no report"),
    ("[" * 100000 + "]" * 100000, "no report"),
    ("not JSON", "no report"),
    (changed(pad="x" * 65536), "no report"),
    # 64 objects deep, as the tool still reads it; one more, and neither takes it
    (changed(signature=nested(62)), ""),
    (changed(signature=nested(63)), "no report"),
    (changed(feature_flag_names=[nested(350)]), "no report"),
]

# host text, as a Markdown cell, as a CSV field
CELLS = [
    ("bhyve bhyve ", "bhyve bhyve ", '"bhyve bhyve "'),
    ("5AAFBA-037C99", "5AAFBA-037C99", '"5AAFBA-037C99"'),
    ("fe80::1", "fe80::1", '"fe80::1"'),
    ("", "", '""'),
    ("a|b", "` a\\|b `", '"a|b"'),
    ("x\n\n<!--", "` x  <!-- `", '"x\\x0A\\x0A<!--"'),
    ("[a](b) `c` & \\ *d_", "`` [a](b) `c` & \\ *d_ ``", '"[a](b) `c` & \\ *d_"'),
    ("``|`` a\\|b ` \\", "``` ``\\|`` a\\\\|b ` \\ ```", '"``|`` a\\|b ` \\"'),
    ("`", "`` ` ``", '"`"'),
    ("e\x1b[8m", "` e\\x1B[8m `", '"e\\x1B[8m"'),
    ("\u202eevil", "` \\u202Eevil `", '"\\u202Eevil"'),
    (
        "a\u061c\u200b\u2060\ufeff\u00adb",
        "` a\\u061C\\u200B\\u2060\\uFEFF\\xADb `",
        '"a\\u061C\\u200B\\u2060\\uFEFF\\xADb"',
    ),
    (
        "lone \ud800 \udcff",
        "` lone \ufffd\ufffd\ufffd \ufffd\ufffd\ufffd `",
        '"lone \ufffd\ufffd\ufffd \ufffd\ufffd\ufffd"',
    ),
    ("_www.evil.example/fix", "` _www.evil.example/fix `", '"_www.evil.example/fix"'),
    (
        "ops\\@evil.example ~~gone~~",
        "` ops\\@evil.example ~~gone~~ `",
        '"ops\\@evil.example ~~gone~~"',
    ),
    ("bhyve;=1+1", "` bhyve;=1+1 `", '"bhyve;\'=1+1"'),
    ("=1+1", "` =1+1 `", '"\'=1+1"'),
    ("a,@b;+c", "` a,@b;+c `", "\"a,'@b;'+c\""),
    ("-", "-", '"-"'),
    ("-1", "-1", '"\'-1"'),
    ('say "hi"', '` say "hi" `', '"say ""hi"""'),
    ("北京-01：已保存（主机）", "北京-01：已保存（主机）", '"北京-01：已保存（主机）"'),
    ("北京*01*", "` 北京*01* `", '"北京*01*"'),
    ("=北京", "` =北京 `", '"\'=北京"'),
    ("北京\u3000<b>", "` 北京\u3000<b> `", '"北京\u3000<b>"'),
]

# authcode_accept                              {host: code}, or the start of the refusal
ACCEPTS = [
    ("", {}),
    ("beta:333333-444444", {"beta": "333333-444444"}),
    (
        "beta:333333-444444, fe80::1:AAAAAA-BBBBBB",
        {"beta": "333333-444444", "fe80::1": "AAAAAA-BBBBBB"},
    ),
    (["beta:333333-444444"], {"beta": "333333-444444"}),
    ("true", "authcode_accept names each host"),
    (True, "authcode_accept names each host"),
    ("beta", "authcode_accept names each host"),
    ("../x:333333-444444", "authcode_accept names each host"),
    ("beta:333333-44444g", "authcode_accept names each host"),
]

# authcode_timeout       seconds, or the start of the refusal
TIMEOUTS = [
    (30, 30),
    ("5", 5),
    (0, "authcode_timeout must be"),
    ("-1", "authcode_timeout must be"),
    (True, "authcode_timeout must be"),
    ("1e3", "authcode_timeout must be"),
    (86401, "authcode_timeout must be"),
]

# name, the host's answer, the saved report (None: none), accepted code, with the controller's
# tool; then status, saved, the start of the note
VERDICTS = [
    ("first report", {"rc": 0, "stdout": json.dumps(GOOD)}, None, "", True, "new", True, ""),
    ("same code", {"rc": 0, "stdout": json.dumps(GOOD)}, GOOD, "", True, "same", False, ""),
    (
        "changed, cause from the controller",
        {"rc": 0, "stdout": json.dumps(GOOD)},
        OTHER,
        "",
        True,
        "changed",
        False,
        "was %s (signature_changed" % OTHER["code"],
    ),
    (
        "changed, no tool on the controller",
        {"rc": 0, "stdout": json.dumps(GOOD)},
        OTHER,
        "",
        False,
        "changed",
        False,
        "was %s" % OTHER["code"],
    ),
    (
        "changed, accepted",
        {"rc": 0, "stdout": json.dumps(GOOD)},
        OTHER,
        GOOD["code"],
        True,
        "changed",
        True,
        "",
    ),
    (
        "changed again after the review",
        {"rc": 0, "stdout": json.dumps(GOOD)},
        OTHER,
        "111111-222222",
        True,
        "changed",
        False,
        "was %s (signature_changed" % OTHER["code"],
    ),
    (
        "a forged answer",
        {"rc": 0, "stdout": json.dumps(fake_report.forged(OTHER))},
        GOOD,
        "",
        True,
        "failed",
        False,
        "its report's code is not the code of its processor text",
    ),
    (
        "a forged saved report",
        {"rc": 0, "stdout": json.dumps(GOOD)},
        fake_report.forged(GOOD),
        "",
        True,
        "failed",
        False,
        "the saved report on the controller was edited",
    ),
    (
        "a damaged saved report",
        {"rc": 0, "stdout": json.dumps(GOOD)},
        '{"code": "5AAF',
        "",
        True,
        "failed",
        False,
        "the saved report on the controller is not a report",
    ),
    (
        "no tool on the host",
        {"rc": 127, "stdout": "", "stderr": "sh: 1: authcode-cli: not found"},
        None,
        "",
        True,
        "missing",
        False,
        "authcode-cli not found on the host",
    ),
    (
        "the digest service failed",
        {"rc": 1, "stdout": changed(code="-")},
        None,
        "",
        True,
        "failed",
        False,
        "exit 1: the digest service failed",
    ),
    (
        '"-" with exit 0',
        {"rc": 0, "stdout": changed(code="-")},
        GOOD,
        "",
        True,
        "failed",
        False,
        'its report has no code ("-") but the tool exited 0',
    ),
    (
        "exit 1 without a report",
        {"rc": 1, "stdout": "-\n", "stderr": "authcode-cli: the digest service failed"},
        None,
        "",
        True,
        "failed",
        False,
        "exit 1: authcode-cli: the digest service failed",
    ),
    (
        "a code with exit 1",
        {"rc": 1, "stdout": json.dumps(GOOD), "stderr": "authcode-cli: could not write"},
        None,
        "",
        True,
        "failed",
        False,
        "exit 1: authcode-cli: could not write",
    ),
    (
        "an error line that is not UTF-8",
        {"rc": 2, "stdout": "", "stderr": "bad \udcff\udcfe\x1b]52;c;eA==\x07\nmore"},
        None,
        "",
        True,
        "failed",
        False,
        "exit 2: bad \ufffd\ufffd\\x1B]52;c;eA==\\x07",
    ),
    (
        "no answer in time",
        {"timed_out": True},
        None,
        "",
        True,
        "failed",
        False,
        "no answer within 30 s",
    ),
    (
        "more than 64 KiB",
        {"too_large": True},
        None,
        "",
        True,
        "failed",
        False,
        "printed more than 64 KiB",
    ),
]


# the verdict's status, saved, fail_on_change; then the task fails, warns (the start of the message)
OUTCOMES = [
    ("new", True, False, "", ""),
    ("same", False, True, "", ""),
    ("changed", True, True, "", ""),
    (
        "changed",
        False,
        False,
        "",
        "beta: The authentication code changed from 531404-B2D0D7 to 5AAFBA-037C99: "
        "see the summary. Register the new code, then run again with "
        "-e authcode_accept=beta:5AAFBA-037C99",
    ),
    ("changed", False, True, "The authentication code changed from 531404-B2D0D7", ""),
    ("missing", False, False, "the note", ""),
    ("failed", False, False, "the note", ""),
]


def row(host, code, status, vendor="", read_at="2026-01-01T00:00:00Z", note=""):
    return {
        "host": host,
        "code": code,
        "processor_text": "",
        "hypervisor_vendor": vendor,
        "read_at": read_at,
        "status": status,
        "note": note,
        "was": "",
        "likely_cause": "",
    }


X, Y = GOOD["code"], OTHER["code"]
# the tables of several controllers (their rows), then the merged table's host, status, count
MERGES = [
    (
        "one table, as it was",
        [
            [
                row("alpha", X, "saved", "bhyve;=1+1"),
                row("beta", Y, "changed", note="a|b `c`"),
                row("gamma", X, "saved", "-1"),
            ]
        ],
        [("alpha", "saved", "2"), ("beta", "changed", ""), ("gamma", "saved", "2")],
    ),
    (
        "a code counted across tables",
        [[row("alpha", X, "saved")], [row("gamma", X, "saved"), row("delta", Y, "saved")]],
        [("alpha", "saved", "2"), ("delta", "saved", ""), ("gamma", "saved", "2")],
    ),
    (
        "a host outside one --limit",
        [
            [row("beta", "", "not read")],
            [row("beta", Y, "changed", read_at="2025-01-01T00:00:00Z")],
        ],
        [("beta", "changed", "")],
    ),
    (
        "a host read twice: the later",
        [[row("beta", Y, "saved", read_at="2026-02-01T00:00:00Z")], [row("beta", X, "saved")]],
        [("beta", "saved", "")],
    ),
]

# the controller's environment, authcode_language; then the language, or the start of the refusal
LANGUAGES = [
    ({"LANG": "zh_CN.UTF-8"}, "", "zh_CN"),
    ({"LANG": "zh_TW.UTF-8"}, "", "zh_TW"),
    ({"LANG": "zh_HK.UTF-8"}, "", "zh_TW"),
    ({"LC_MESSAGES": "zh_SG.UTF-8", "LANG": "en_US.UTF-8"}, "", "zh_CN"),
    ({"LC_ALL": "en_US.UTF-8", "LANG": "zh_CN.UTF-8"}, "", "en"),
    ({"LANG": "C.UTF-8", "LANGUAGE": "zh_TW"}, "", "zh_TW"),
    ({"LANG": "en_US.UTF-8", "LANGUAGE": "zh_CN:en"}, "", "zh_CN"),
    ({"LANG": "fr_FR.UTF-8", "LANGUAGE": "fr:zh-Hant"}, "", "zh_TW"),
    ({"LANG": "zh_CN.UTF-8", "LANGUAGE": "fr"}, "", "en"),
    ({"LANG": "C", "LANGUAGE": "zh_CN"}, "", "en"),
    ({"LANG": "fr_FR.UTF-8"}, "", "en"),
    ({}, "", "en"),
    ({"LANG": "zh_CN.UTF-8"}, "en", "en"),
    ({}, "zh_TW", "zh_TW"),
    ({}, "zh-Hans-HK", "zh_CN"),
    ({}, "de", "authcode_language must be"),
    ({}, "zh_CN; rm -rf /", "authcode_language must be"),
]

# inventory name, whether a file and a row may be made from it
NAMES = [
    ("alpha", True),
    ("fe80::1", True),
    ("北京-01", True),
    ("上海交易所.sh_2", True),
    ("東京:サーバ", True),
    ("서울1", True),
    ("台北db", True),
    ("сервер", True),
    ("café", True),
    ("北" * 83, True),
    ("北" * 84, False),  # the file name would pass 255 bytes
    ("", False),
    (".", False),
    ("..", False),
    ("a/b", False),
    ("北京/01", False),
    ("北京／01", False),  # a fullwidth solidus
    ("a\u2044b", False),  # a fraction slash
    ("a\\b", False),
    ("北京 01", False),
    ("北京\u300001", False),  # an ideographic space
    ("北京\u200b01", False),
    ("\u202e10-kcab", False),
    ("北京\n01", False),
    ("ａｌｐｈａ", False),  # fullwidth letters
    ("host１", False),  # a fullwidth digit
    ("host١", False),  # an Arabic-Indic digit
    ("\u0430lpha", False),  # a Cyrillic a among Latin letters
    ("cafe\u0301", False),  # not NFC
    ("\u0301abc", False),
    ("{{ lookup('pipe', 'id') }}", False),
]

# the language; then the CSV's first column name, alpha's status, the summary's first line
TABLES = [
    ("en", "host", "saved", "Codes of 3 hosts in /r/authcode.csv (and authcode.md)."),
    ("zh_CN", "主机", "已保存", "3 台主机的认证码已写入 /r/authcode.csv（以及 authcode.md）。"),
    ("zh_TW", "主機", "已儲存", "3 台主機的認證碼已寫入 /r/authcode.csv（以及 authcode.md）。"),
]


def check_languages(cli):
    for environment, setting, want in LANGUAGES:
        saved = dict(os.environ)
        os.environ.clear()
        os.environ.update(environment)
        try:
            got = settings.text_language(setting)
        except settings.SettingError as e:
            got = str(e)
        finally:
            os.environ.clear()
            os.environ.update(saved)
        check(
            got.startswith(want),
            "language of %s, %r: %r, not %r" % (environment, setting, got, want),
        )
    for name, allowed in NAMES:
        check(names.is_file_name(name) == allowed, "name %r: allowed is not %s" % (name, allowed))
    if not cli:
        check(False, "the tables in Chinese need the built authcode-cli, beside its catalogues")
        return
    rows = table.count_holders(
        [
            row("alpha", X, "saved", "bhyve;=1+1"),
            row("北京-01", Y, "changed", note="was 531404-B2D0D7"),
            row("gamma", "", "unreachable"),
        ]
    )
    verdicts, tables = [], []
    for lang, header, saved, first_line in TABLES:
        language.use(lang, cli)
        csv_text = table.csv_table(rows)
        parsed = list(csv.reader(io.StringIO(csv_text.encode("utf-8").decode("utf-8-sig"))))
        markdown = table.markdown_table(rows)
        check(
            csv_text.startswith("\ufeff") and not markdown.startswith("\ufeff"),
            "%s: the CSV has no byte-order mark, or the Markdown has one" % lang,
        )
        check(
            parsed[0][0] == header and parsed[1][5] == saved and len(parsed) == 4,
            "%s: the CSV reads as %s" % (lang, parsed[:2]),
        )
        check(
            markdown.startswith("| %s |" % header) and "| %s |" % saved in markdown,
            "%s: the Markdown is %r" % (lang, markdown[:200]),
        )
        lines = table.summary(rows, "/r", 0, cli)
        check(lines[0] == first_line, "%s: the summary begins %r" % (lang, lines[0]))
        back = merge.rows_of(csv_text, lang, language.every_translation(cli))
        check(
            [r["status"] for r in back] == [r["status"] for r in rows],
            "%s: the merged statuses are %s" % (lang, [r["status"] for r in back]),
        )
        tables.append(csv_text)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "saved.json")
            with open(path, "w") as f:
                json.dump(OTHER, f)
            got = verdict.host_verdict(
                {"rc": 0, "stdout": json.dumps(GOOD)}, path, "", "authcode-cli", cli, 30
            )
            verdicts.append((got["status"], got["save"], got["report"], got["cause"]))
            # The cause is the tool's own sentence, in the tool's own words for it.
            english = lang == "en"
            check(
                bool(got["likely_cause"]) and got["likely_cause"].isascii() == english,
                "%s: the likely cause is %r" % (lang, got["likely_cause"]),
            )
    language.use("en", "")
    check(
        all(v == verdicts[0] for v in verdicts),
        "a verdict's status, report or cause word differs by language: %s" % verdicts,
    )
    check(len(set(tables)) == len(TABLES), "the tables are not in three languages")


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else ""
    for report, want in REPORTS:
        doc = report_checks.json_object(report)
        got = verdict.NO_REPORT if doc is None else report_checks.report_problem(doc)
        check(
            (want == "") == (got == "") and want in got,
            "report %s: %r, not %r" % (report[:80], got, want),
        )
    for value, markdown, field in CELLS:
        got = (host_text.markdown_cell(value), host_text.csv_field(value))
        check(got == (markdown, field), "text %r: %r, not %r" % (value, got, (markdown, field)))
    for cases, rule in ((ACCEPTS, settings.accepted_codes), (TIMEOUTS, settings.seconds)):
        for value, want in cases:
            try:
                got = rule(value)
            except settings.SettingError as e:  # the refusal that ends the play
                got = str(e)
            check(
                got == want
                or (isinstance(want, str) and isinstance(got, str) and got.startswith(want)),
                "%s %r: %r, not %r" % (rule.__name__, value, got, want),
            )
    with tempfile.TemporaryDirectory() as folder:
        for number, (name, answer, saved, accepted, with_tool, status, save, note) in enumerate(
            VERDICTS
        ):
            path = os.path.join(folder, "%d.json" % number)
            if saved is not None:
                with open(path, "w") as f:
                    f.write(saved if isinstance(saved, str) else json.dumps(saved))
            tool = cli if with_tool else ""
            if with_tool and not cli:
                note = note.split(" (")[0]  # no tool given to this test: no cause
            got = verdict.host_verdict(answer, path, accepted, "authcode-cli", tool, 30)
            check(
                (got["status"], got["save"]) == (status, save) and got["note"].startswith(note),
                "verdict %s: %s %s %r, not %s %s %r"
                % (name, got["status"], got["save"], got["note"], status, save, note),
            )
            check(
                got["status"] != "failed" or not got["report"],
                "verdict %s: a failed host keeps its report" % name,
            )
    for status, save, fail_on_change, failure, warning in OUTCOMES:
        host = {
            "status": status,
            "save": save,
            "note": "the note",
            "was": "531404-B2D0D7",
            "likely_cause": "",
            "name": "beta",
            "report": {"code": "5AAFBA-037C99"} if status != "failed" else {},
        }
        got = verdict.task_outcome(host, fail_on_change)
        check(
            got[0].startswith(failure) and got[1] == warning and bool(got[0]) == bool(failure),
            "outcome of %s, saved %s, fail_on_change %s: %r" % (status, save, fail_on_change, got),
        )
    for name, tables, want in MERGES:
        texts = [
            (table.csv_table(table.count_holders(rows)), "table %d" % n)
            for n, rows in enumerate(tables)
        ]
        got = merge.merged_rows(texts)
        check(
            [(r["host"], r["status"], r["hosts_with_this_code"]) for r in got] == want,
            "merge %s: %s"
            % (name, [(r["host"], r["status"], r["hosts_with_this_code"]) for r in got]),
        )
        if len(tables) == 1:  # merging one table gives it back, byte for byte
            check(
                (table.csv_table(got), merge.markdown_table(got))
                == (texts[0][0], table.markdown_table(tables[0])),
                "merge %s: not the table it was" % name,
            )
    try:
        merge.merged_rows([('host,code\n"a","b"\n', "a foreign table")])
        check(False, "merge: a foreign table was taken")
    except merge.MergeError as e:
        check("a foreign table is not a table of the fleet role" in str(e), "merge: %s" % e)
    check_languages(cli)
    finish("controller rules")


if __name__ == "__main__":
    main()
