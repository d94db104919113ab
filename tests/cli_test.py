#!/usr/bin/env python3
"""The command-line tool against an independent computation (the registers as the cpuid tool
reads them, MD5 from coreutils, the code cut from digits 9-14 and 19-24), its --compare verdicts
and refusals, and its messages in every language as a table of locale x message.
Usage: cli_test.py AUTHCODE-CLI LOCALES   (LOCALES: the folder the build made the test locales in)"""

import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unicodedata

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE / "support"))
import fake_report  # noqa: E402

from checks import check, failures  # noqa: E402


def run(cli, *arguments, env=None, stdout=subprocess.PIPE):
    """The tool's result with standard output and error as bytes."""
    return subprocess.run(
        [cli, *arguments], stdout=stdout, stderr=subprocess.PIPE, env=env or ENGLISH, check=False
    )


# The checks before the language table read the English messages.
ENGLISH = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8"}


def code_and_reference(cli):
    code = run(cli).stdout.decode()
    check(re.fullmatch(r"[0-9A-F]{6}-[0-9A-F]{6}\n", code), f"code has the wrong form: {code!r}")
    check(run(cli).stdout.decode() == code, "the code changed between two runs")
    reference = subprocess.run(
        [HERE / "reference-code"], capture_output=True, text=True, check=False
    )
    if not check(reference.returncode == 0, f"no reference code: {reference.stderr}"):
        return code.strip(), None, None
    text, digest, expected = reference.stdout.split()
    check(
        code.strip() == expected,
        f"code {code.strip()}, but MD5({text} + 826194) = {digest} gives {expected}",
    )
    return code.strip(), text, digest


def check_explain_and_json(cli, code, text, digest):
    explain = run(cli, "--explain").stdout.decode()
    for line in (
        f"Processor identification text: {text}",
        f"MD5 digest: {digest}",
        f"Authentication code: {code}",
    ):
        check(line in explain, f"--explain lacks {line!r}")
    doc = json.loads(run(cli, "--json").stdout)
    check(
        (doc["code"], doc["processor_text"], doc["digest"], doc["suffix"])
        == (code, text, digest, "826194"),
        f"--json is wrong: {doc}",
    )
    check(
        set(doc) >= {"groups", "signature", "leaf3", "hypervisor", "digest_service"},
        f"--json lacks keys: {doc}",
    )
    return doc


def write_reports(folder, now):
    """Reports as another machine would have written them: one feature flag (PSE, bit 3) or the
    signature changed, with the code MD5 gives for them; this one as older versions wrote it;
    one edited with its code kept; and files that are no report at all."""
    flags = int(now["processor_text"][:8], 16)
    signature = int(now["processor_text"][9:17], 16)
    docs = {
        "now": now,
        "flag": fake_report.with_group(now, 0, flags ^ 8),
        "signature": fake_report.with_group(
            now, 1, 0x000906EA if signature != 0x000906EA else 0x000A0671
        ),
        "older": {
            k: v for k, v in now.items() if k not in ("feature_flag_names", "hypervisor_vendor")
        },
        "forged": fake_report.forged(now),
        "types": dict(now, code=42),
        "failed": dict(now, code="-", digest=""),  # the digest service failed when it was made
    }
    for name, doc in docs.items():
        (folder / f"{name}.json").write_text(json.dumps(doc))
    (folder / "empty.json").write_bytes(b"")
    (folder / "truncated.json").write_bytes((folder / "now.json").read_bytes()[:100])
    (folder / "text.json").write_text(f"Authentication code: {now['code']}\n")
    (folder / "list.json").write_text("[1,2,3]\n")
    (folder / "other.json").write_text('{"name":"another program"}\n')
    with open(folder / "huge.json", "wb") as huge:
        huge.truncate(4 << 30)  # sparse: takes no room
    (folder / "folder.json").mkdir()
    return flags


def check_compare(cli, folder, code, flags):
    def compare(*arguments):
        result = run(
            cli, "--compare", *[str(folder / a) if a.endswith(".json") else a for a in arguments]
        )
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    status, out, err = compare("now.json")
    check(status == 0, f"--compare with this machine's report exited {status}: {out} {err}")
    check("The code is the same." in out.splitlines(), f"--compare of the same report: {out}")
    check(out.splitlines()[-1:] == ["Nothing that enters the code changed."], f"no cause: {out}")

    status, out, _ = compare("flag.json")
    moved = "turned on: PSE (bit 3)" if flags & 8 else "turned off: PSE (bit 3)"
    lines = out.splitlines()
    check(status == 4, f"a changed feature flag exited {status}, not 4")
    check("The code changed." in lines, f'a changed flag: no "The code changed.": {out}')
    check(
        f"  1  feature flags (leaf 1 EDX): {flags ^ 8:08X} -> {flags:08X}" in lines,
        f"a changed flag: the group is not shown old -> new: {out}",
    )
    check("       " + moved in lines, f"a changed flag: {moved!r} missing: {out}")
    check(
        any(line.startswith("Only feature flags changed") for line in lines),
        f"a changed flag: no cause: {out}",
    )

    status, out, _ = compare("signature.json")
    check(status == 4, f"a changed signature exited {status}, not 4")
    check(
        re.search(r"^  2  signature \(leaf 1 EAX\): [0-9A-F]{8} -> [0-9A-F]{8}$", out, re.M),
        f"signature: {out}",
    )
    check(
        re.search(r"^       family \d+ -> \d+, model .* stepping \d+ -> \d+", out, re.M),
        f"signature not decoded: {out}",
    )
    check(re.search(r"^The signature changed", out, re.M), f"signature: no cause: {out}")

    status, _, err = compare("older.json")
    check(status == 0, f"a report of an older version exited {status}: {err}")

    status, out, _ = compare("flag.json", "--json")
    check(status == 4, f"--compare --json of a changed flag exited {status}")
    doc = json.loads(out)
    check(doc["same_code"] is False and doc["now"]["code"] == code, f"--compare --json: {doc}")
    check(
        [g["group"] for g in doc["changed_groups"]] == ["feature_flags"],
        f"--compare --json groups: {doc}",
    )
    check(
        doc["feature_flags_turned_on"] + doc["feature_flags_turned_off"]
        == [{"bit": 3, "name": "PSE"}],
        f"--compare --json flags: {doc}",
    )
    # The documented word; "in a virtual machine" where either report says a hypervisor ran.
    vm = doc["then"]["hypervisor"] or doc["now"]["hypervisor"]
    check(
        doc["cause"] == ("feature_flags_in_virtual_machine" if vm else "feature_flags"),
        f"cause: {doc}",
    )
    check(doc["likely_cause"].startswith("Only feature flags"), f"likely_cause: {doc}")

    # --quiet: the exit status alone, for a timer or cron job.
    for name, want in (("now.json", 0), ("flag.json", 4), ("signature.json", 4)):
        status, out, err = compare(name, "--quiet")
        check(
            (status, out, err) == (want, "", ""),
            f"--compare {name} --quiet: exit {status}, printed {out!r} {err!r}",
        )
    result = run(cli, "--json", "--compare", str(folder / "now.json"))
    check(
        result.returncode == 0 and json.loads(result.stdout)["same_code"],
        "--json --compare of the same report",
    )

    # Files that are not reports: exit 2, nothing on standard output, the file named with what is wrong.
    refused = [
        ("missing.json", "cannot be opened: No such file or directory"),
        ("empty.json", "is empty"),
        ("truncated.json", "is not JSON: the text ends in the middle of a value"),
        ("text.json", "is not JSON at byte 1: "),
        ("list.json", "is not a report of 'authcode-cli --json': it holds a list, not an object"),
        ("other.json", "is not a report of 'authcode-cli --json': it has no \"code\""),
        ("types.json", '"code" is a number where a text belongs'),
        ("huge.json", "is larger than 64 KiB"),
        ("folder.json", "cannot be read: Is a directory"),
        ("forged.json", 'was edited or damaged: its "code" is'),
    ]
    for name, message in refused:
        for extra in ((), ("--json",), ("--quiet",)):
            status, out, err = compare(name, *extra)
            check(
                status == 2
                and out == ""
                and err.startswith(f"authcode-cli: '{folder / name}' ")
                and message in err,
                f"{name} {extra}: exit {status}, printed {out!r}, said {err!r}",
            )
    now = str(folder / "now.json")
    for bad in (
        ["--compare"],
        ["--compare", now, "--explain"],
        ["--compare", now, "--compare", now],
        ["--compare", "--json"],
        ["--quiet"],
        ["--json", "--quiet"],
        ["--compare", now, "--quiet", "--json"],
        ["--compare", now, "--quiet", "--quiet"],
        ["--compare", "--quiet"],
        ["--nonsense"],
        ["-x"],
        ["--json", "--explain"],
    ):
        result = run(cli, *bad)
        check(
            result.returncode == 2 and result.stderr,
            f"{bad} exited {result.returncode} with {result.stderr!r}",
        )


def check_other_options(cli, code, folder):
    helped = run(cli, "--help").stdout.decode()
    for option in ("--explain", "--compare FILE", "--quiet"):
        check(option in helped, f"--help does not list {option}")
    check(re.match(r"authcode-cli \d+\.\d+", run(cli, "--version").stdout.decode()), "--version")
    with open("/dev/full", "wb") as full:
        check(
            run(cli, stdout=full).returncode != 0,
            "a failed write to standard output was reported as success",
        )
    # Copies started together all print the same code.
    copies = [subprocess.Popen([cli], stdout=subprocess.PIPE, env=ENGLISH) for _ in range(8)]
    for number, copy in enumerate(copies):
        out, _ = copy.communicate()
        check(out.decode().strip() == code, f"copy {number} printed {out!r}")


def check_catalogues_complete(folder):
    """Every message of the sources has a translation in each catalogue: msgcmp fails on a
    message that is missing, left empty or marked fuzzy."""
    source = HERE.parent
    pot = folder / "messages.pot"
    sources = sorted(
        str(p)
        for p in [
            *source.glob("cli/*.cpp"),
            *source.glob("authcode/*.h"),
            *source.glob("authcode/*.cpp"),
            source / "platform" / "Platform.h",
            source / "ui" / "qt" / "main.cpp",
        ]
    )
    try:
        subprocess.run(
            [
                "xgettext",
                "-C",
                "--from-code=UTF-8",
                "--keyword=Tr",
                "--keyword=TrLater",
                "-o",
                pot,
                *sources,
            ],
            check=True,
            capture_output=True,
        )
        # The service's command says its journal lines through its function say.
        subprocess.run(
            [
                "xgettext",
                "-L",
                "Shell",
                "--keyword=say",
                "-j",
                "-o",
                pot,
                source / "packaging" / "linux" / "compare-registered",
            ],
            check=True,
            capture_output=True,
        )
        # The fleet role's table and summary say theirs through _ (and N_ for a constant).
        subprocess.run(
            [
                "xgettext",
                "-L",
                "Python",
                "--from-code=UTF-8",
                "--keyword=_",
                "--keyword=N_",
                "-j",
                "-o",
                pot,
                *sorted(
                    source.glob("contrib/ansible/roles/authcode_report/python/authcode_fleet/*.py")
                ),
                source / "contrib" / "ansible" / "merge_tables.py",
            ],
            check=True,
            capture_output=True,
        )
    except FileNotFoundError:
        check(False, "xgettext and msgcmp are missing: run scripts/install-deps (gettext)")
        return
    for language in ("zh_CN", "zh_TW"):
        result = subprocess.run(
            ["msgcmp", source / "po" / f"{language}.po", pot], capture_output=True, text=True
        )
        check(result.returncode == 0, f"{language}.po lacks translations: {result.stderr}")


# ---- The languages -------------------------------------------------------------------------

# Marks no line of Chinese may begin with, and those none may end with.
CLOSING = set("，。、；：？！）」』》〉】〕”’…—％～")
OPENING = set("（「『《〈【〔“‘")

# What each script must say, and what would give away the other script or English.
SCRIPTS = {
    "en": {
        "help": "Usage: authcode-cli",
        "explain": "Processor identification text: ",
        "changed": "The code changed.",
        "cause": "Only feature flags changed",
        "missing": "cannot be opened: No such file or directory",
        "forged": "was edited or damaged",
        "same": "The code is the same.",
        "notjson": "is not JSON at byte 1: unexpected 'A'",
        "then": "Then: ",
        "now": "Now:  ",
        "earlier": "Earlier: ",
        "later": "Later:   ",
        "failed": "Then: -  the digest service failed on ",
        "signature": "  2  000906EA  leaf 1 EAX, signature",
    },
    "Simplified": {
        "help": "用法：authcode-cli",
        "explain": "处理器标识文本：",
        "changed": "认证码已改变。",
        "cause": "只有特性标志发生变化",
        "missing": "无法打开：没有那个文件或目录",
        "forged": "已被修改或已损坏",
        "same": "认证码相同。",
        "notjson": "不是有效的 JSON（第 1 字节）：此处不应出现“A”",
        "then": "先前：",
        "now": "当前：",
        "earlier": "较早：",
        "later": "较新：",
        "failed": "先前：-  摘要服务处理 ",
        "signature": "  2  000906EA  leaf 1 EAX，处理器签名",
    },
    "Traditional": {
        "help": "用法：authcode-cli",
        "explain": "處理器識別文字：",
        "changed": "認證碼已變更。",
        "cause": "只有功能旗標有所變更",
        "missing": "無法開啟：沒有此一檔案或目錄",
        "forged": "已遭修改或已損毀",
        "same": "認證碼相同。",
        "notjson": "不是有效的 JSON（第 1 位元組）：此處不應出現「A」",
        "then": "先前：",
        "now": "目前：",
        "earlier": "較早：",
        "later": "較新：",
        "failed": "先前：-  摘要服務處理 ",
        "signature": "  2  000906EA  leaf 1 EAX，處理器簽章",
    },
}
# What a line that labels a code says it was computed from: wrong where no code was computed.
COMPUTED_FROM = {"en": " from ", "Simplified": "算出", "Traditional": "算出"}
OTHER_SCRIPT = {"Simplified": "認證碼", "Traditional": "认证码"}
# English words of the tool's messages that must not show in a Chinese one. Names stay as they
# are (leaf, EDX, JSON, MD5, BIOS, PSN, the flags, file names, options).
ENGLISH_WORDS = re.compile(
    r"\b(the|and|not|is|of|from|with|reported|system|library|original|processor|"
    r"bit|type|syntax|error|invalid|unexpected|file|directory|service|available)\b"
)

# locale (as LC_ALL, or as LANG where written LANG=...), LANGUAGE or None, the script it reads,
# the file name it gives in its charset. Locales of each charset glibc has for Chinese, regions
# beyond Taiwan and the mainland, LANGUAGE's lists (zh_MO has no glibc locale of its own),
# LANGUAGE under the C.UTF-8 and English locales containers have, and charsets that lack the
# script asked for (GB2312 has no Traditional characters, Big5 no Simplified ones).
LOCALES = [
    ("C.UTF-8", None, "en", "登记时.json"),
    ("zh_CN.UTF-8", None, "Simplified", "登记时.json"),
    ("zh_TW.UTF-8", None, "Traditional", "登記時.json"),
    ("zh_HK.UTF-8", None, "Traditional", "登記時.json"),
    ("zh_SG.UTF-8", None, "Simplified", "登记时.json"),
    ("zh_CN.GB2312", None, "Simplified", "登记时.json"),
    ("zh_SG.GBK", None, "Simplified", "登记时.json"),
    ("zh_TW.BIG5", None, "Traditional", "登記時.json"),
    ("zh_HK.BIG5-HKSCS", None, "Traditional", "登記時.json"),
    ("zh_TW.EUC-TW", None, "Traditional", "登記時.json"),
    ("zh_CN.UTF-8", "fr:zh_MO", "Traditional", "登記時.json"),
    ("zh_TW.UTF-8", "zh-Hans-HK", "Simplified", "登记时.json"),
    ("zh_CN.UTF-8", "en:zh_TW", "en", "登记时.json"),
    ("zh_HK.UTF-8", "cmn_TW", "Traditional", "登記時.json"),
    ("LANG=C.UTF-8", "zh_CN", "Simplified", "登记时.json"),
    ("LANG=C.UTF-8", "zh_TW", "Traditional", "登記時.json"),
    ("LANG=en_US.UTF-8", "zh_CN", "Simplified", "登记时.json"),
    ("LANG=en_US.UTF-8", "zh_TW", "Traditional", "登記時.json"),
    ("zh_CN.GB2312", "zh_TW", "Simplified", "登记时.json"),
    ("zh_TW.BIG5", "zh_CN", "Traditional", "登記時.json"),
    ("zh_SG.GBK", "zh_TW", "Traditional", "登記時.json"),
]

# The locales the build makes (tests/CMakeLists.txt), named as glibc names them.
CHARSET_OF = {
    "UTF-8": "UTF-8",
    "GB2312": "GB2312",
    "GBK": "GBK",
    "BIG5": "BIG5",
    "BIG5-HKSCS": "BIG5-HKSCS",
    "EUC-TW": "EUC-TW",
}


def charset_of(locale):
    return CHARSET_OF[
        locale.partition("=")[2].partition(".")[2] if "=" in locale else locale.partition(".")[2]
    ]


def locale_settings(locale):
    """The variable and the locale of a row: LC_ALL, or LANG where the row says so."""
    variable, _, name = locale.rpartition("=")
    return variable or "LC_ALL", name


def decode(data, charset):
    """Strict: bytes that are not the charset's fail the row."""
    if charset == "UTF-8":
        return data.decode("utf-8")
    return subprocess.run(
        ["iconv", "-f", charset, "-t", "UTF-8"], input=data, capture_output=True, check=True
    ).stdout.decode("utf-8")


def encode(text, charset):
    return subprocess.run(
        ["iconv", "-f", "UTF-8", "-t", charset],
        input=text.encode(),
        capture_output=True,
        check=True,
    ).stdout


def columns(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def line_break_faults(text, wrapped, long_names=()):
    """The lines that break the rules of Chinese text; wrapped: also those wider than 80 columns
    (unless a name that no line break may split makes them so)."""
    faults = []
    for line in text.splitlines():
        body = line.strip()
        if body and body[0] in CLOSING:
            faults.append(f"begins with {body[0]}: {line!r}")
        if body and body[-1] in OPENING:
            faults.append(f"ends with {body[-1]}: {line!r}")
        if wrapped and columns(line) > 80 and not any(name in line for name in long_names):
            faults.append(f"{columns(line)} columns: {line!r}")
    return faults


def check_marks(explain, where):
    """The ^^^^^^ marks stand under the digest's digits 9-14 and 19-24."""
    lines = explain.splitlines()
    for number, line in enumerate(lines[:-1]):
        digest = re.search(r"[0-9A-F]{32}$", line)
        if digest and "^" in lines[number + 1]:
            start = columns(line[: digest.start()])
            marks = lines[number + 1]
            want = " " * (start + 8) + "^^^^^^" + " " * 4 + "^^^^^^"
            return check(
                marks.startswith(want) and marks[len(want) : len(want) + 1] != "^",
                f"{where}: the marks are not under digits 9-14 and 19-24:\n{line}\n{marks}",
            )
    return check(False, f"{where}: no digest with marks under it:\n{explain}")


def check_hanging_indent(explain, where):
    """A list's further lines start under its first item."""
    lines = explain.splitlines()
    for number, line in enumerate(lines[:-1]):
        match = re.match(r"^( {5}\S.*?[:：] ?)(FPU|VME|DE|PSE)\b", line)
        if match and lines[number + 1].startswith(" " * 6):
            indent = len(lines[number + 1]) - len(lines[number + 1].lstrip(" "))
            check(
                indent == columns(match.group(1)),
                f"{where}: the list's second line is indented {indent}, "
                f"its items start at {columns(match.group(1))}:\n{line}\n{lines[number + 1]}",
            )


def check_languages(cli, folder, locales):
    """Each locale x message: the script's key phrase, no word of the other script or of English,
    the line-break rules; the code line and JSON the same bytes as in English; the file's name
    right in the text and in JSON (always UTF-8)."""
    english = {
        arguments: run(cli, *arguments).stdout
        for arguments in [(), ("--json",), ("--compare", str(folder / "flag.json"), "--json")]
    }
    groups = json.loads(english[("--json",)])["groups"]  # None where the processor cannot be asked
    for locale, language_list, script, file_name in LOCALES:
        charset = charset_of(locale)
        variable, name = locale_settings(locale)
        where = f"{variable}={name}" + (f" LANGUAGE={language_list}" if language_list else "")
        env = {"PATH": ENGLISH["PATH"], "LOCPATH": str(locales), variable: name}
        if language_list:
            env["LANGUAGE"] = language_list
        if not check(
            os.path.isfile(pathlib.Path(locales, name, "LC_CTYPE")) or name == "C.UTF-8",
            f"{where}: the test locale is missing in {locales}: build the target test_locales",
        ):
            continue
        phrases = SCRIPTS[script]

        def say(*arguments):
            result = run(cli, *arguments, env=env)
            return result.returncode, decode(result.stdout, charset), decode(result.stderr, charset)

        outputs = {}
        _, outputs["help"], _ = say("--help")
        _, outputs["explain"], _ = say("--explain")
        status, outputs["changed"], _ = say("--compare", str(folder / "flag.json"))
        check(status == 4, f"{where}: --compare of a changed report exited {status}, not 4")
        _, outputs["signature"], _ = say(
            "--compare", str(folder / "signature.json"), str(folder / "now.json")
        )
        _, outputs["same"], _ = say("--compare", str(folder / "now.json"))
        status, _, outputs["missing"] = say("--compare", str(folder / "missing.json"))
        check(status == 2, f"{where}: a missing file exited {status}")
        status, _, outputs["forged"] = say(
            "--compare", str(folder / "forged.json"), str(folder / "now.json")
        )
        check(status == 2, f"{where}: a forged report exited {status}")
        _, _, outputs["notjson"] = say("--compare", str(folder / "text.json"))
        status, outputs["failed"], _ = say("--compare", str(folder / "failed.json"))
        check(
            status == 4,
            f"{where}: --compare of a report whose digest failed exited {status}, not 4",
        )
        for message, key in (
            ("help", "help"),
            ("explain", "explain"),
            ("changed", "changed"),
            ("changed", "cause"),
            ("missing", "missing"),
            ("forged", "forged"),
            ("same", "same"),
            ("notjson", "notjson"),
            ("changed", "then"),
            ("changed", "now"),
            ("signature", "earlier"),
            ("signature", "later"),
            ("failed", "failed"),
        ):
            check(
                phrases[key] in outputs[message],
                f"{where}: {message} lacks {phrases[key]!r}:\n{outputs[message]}",
            )
        # Each form labels its sides with its own words; the failed side claims no computed code.
        check(
            phrases["then"] not in outputs["signature"]
            and phrases["earlier"] not in outputs["changed"],
            f'{where}: the two forms of --compare share their labels:\n{outputs["changed"]}\n{outputs["signature"]}',
        )
        failed_line = next(
            (line for line in outputs["failed"].splitlines() if line.startswith(phrases["then"])),
            "",
        )
        check(
            COMPUTED_FROM[script] not in failed_line,
            f"{where}: a failed digest claims a code: {failed_line!r}",
        )
        # The signature's fields stand on a line of their own under it, as the set flags do.
        if groups:
            want = phrases["signature"].replace("000906EA", groups["signature"])
            check(
                want in outputs["explain"].splitlines(),
                f'{where}: --explain lacks {want!r}:\n{outputs["explain"]}',
            )
        for message, text in outputs.items():
            # A character the charset lacks would show as "?"; the file names here hold none.
            check(
                "?" not in text.replace(str(folder), ""), f'{where}: {message} holds "?":\n{text}'
            )
            # Every line within 80 columns, but where a long file name alone makes it wider.
            for fault in line_break_faults(text, True, [str(folder)]):
                check(False, f"{where}: {message}: {fault}")
        if script != "en":
            for message, text in outputs.items():
                check(
                    OTHER_SCRIPT[script] not in text,
                    f"{where}: {message} holds the other script:\n{text}",
                )
                # File names and quoted vendor names aside, no English word shows.
                bare = text.replace(str(folder), "")
                check(
                    not ENGLISH_WORDS.search(bare),
                    f"{where}: {message} holds English "
                    f'({ENGLISH_WORDS.search(bare).group(0) if ENGLISH_WORDS.search(bare) else ""}):\n{text}',
                )
        check_marks(outputs["explain"], where)
        check_hanging_indent(outputs["explain"], where)
        check(
            outputs["explain"].rstrip("\n").endswith(run(cli).stdout.decode().strip()),
            f"{where}: --explain does not end with the code",
        )
        for arguments, bytes_in_english in english.items():
            check(
                run(cli, *arguments, env=env).stdout == bytes_in_english,
                f'{where}: {" ".join(arguments) or "the code line"} differs from English',
            )
        # A file named in the locale's charset: opened, named in the text, and UTF-8 in JSON.
        named = folder / file_name
        name_bytes = str(folder).encode() + b"/" + encode(file_name, charset)
        with open(name_bytes, "wb") as copy:
            copy.write((folder / "now.json").read_bytes())
        result = subprocess.run([cli, "--compare", name_bytes], capture_output=True, env=env)
        check(
            result.returncode == 0 and file_name in decode(result.stdout, charset),
            f"{where}: --compare {file_name}: exit {result.returncode}, {result.stdout!r} {result.stderr!r}",
        )
        result = subprocess.run(
            [cli, "--compare", name_bytes, "--json"], capture_output=True, env=env
        )
        check(
            result.returncode == 0
            and json.loads(result.stdout.decode("utf-8"))["file"] == str(named),
            f'{where}: --compare {file_name} --json: "file" is not the name: {result.stdout!r}',
        )


def main():
    cli, locales = sys.argv[1], pathlib.Path(sys.argv[2])
    code, text, digest = code_and_reference(cli)
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        if text:
            now = check_explain_and_json(cli, code, text, digest)
        else:
            now = json.loads(run(cli, "--json").stdout)
        flags = write_reports(folder, now)
        check_compare(cli, folder, code, flags)
        check_other_options(cli, code, folder)
        check_catalogues_complete(folder)
        (folder / "huge.json").unlink()
        check_languages(cli, folder, locales)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        return 1
    print("cli: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
