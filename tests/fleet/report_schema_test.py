#!/usr/bin/python3
"""The fleet controller's report schema against the tool it serves: the keys and kinds of the
built `authcode-cli --json` must be exactly those the controller knows (a key gained, lost or
retyped fails), and every fixture of the tool's report reader must be taken or refused by the
controller's checks as the tool takes or refuses it. The first table shows that the comparison
sees each such change. The role's tool-contract.json, where the controller reads the key table
and the rules it shares with the tool, must be the one the build wrote beside the tool.
Usage: tests/fleet/report_schema_test.py AUTHCODE-CLI"""

import copy
import json
import pathlib
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "contrib" / "ansible" / "roles" / "authcode_report" / "python"))
sys.path.insert(0, str(SOURCE / "tests" / "support"))
from authcode_fleet import report_checks  # noqa: E402
import fake_report  # noqa: E402

FIXTURES = SOURCE / "tests" / "fuzz" / "corpus" / "ReportReader"
SHIPPED_CONTRACT = (
    SOURCE / "contrib/ansible/roles/authcode_report/python/authcode_fleet/tool-contract.json"
)
LIMIT = report_checks.MAX_REPORT_BYTES


def schema_differences(report):
    """What the controller's schema does not know of a report printed by the tool."""
    found = []
    for key in sorted(set(report) - set(report_checks.KEY_KINDS)):
        found.append('the tool prints "%s", which the controller does not know' % key)
    for key, (_, kinds) in report_checks.KEY_KINDS.items():
        if key not in report:
            found.append('the tool no longer prints "%s"' % key)
        elif not isinstance(report[key], kinds):
            found.append(
                'the tool prints "%s" as %s, not as %s'
                % (key, type(report[key]).__name__, "/".join(k.__name__ for k in kinds))
            )
    groups = report.get("groups")
    if isinstance(groups, dict) and sorted(groups) != sorted(report_checks.GROUP_KEYS):
        found.append(
            "the tool's groups are %s, not %s" % (sorted(groups), sorted(report_checks.GROUP_KEYS))
        )
    return found


def planted(report, key, value):
    changed = copy.deepcopy(report)
    changed[key] = value
    return changed


def removed(report, key):
    changed = copy.deepcopy(report)
    changed.pop(key)
    return changed


def tool_takes(cli, path):
    """Whether the tool reads the file as a report (it compares it with itself)."""
    done = subprocess.run(
        [cli, "--compare", str(path), str(path), "--quiet"],
        capture_output=True,
        env={"LANG": "C", "PATH": "/usr/bin:/bin"},
    )
    if done.returncode not in (0, 2):
        raise SystemExit("FAIL: %s --compare %s: exit %d" % (cli, path, done.returncode))
    return done.returncode == 0


def controller_takes(content):
    for bom, encoding in (
        (b"\xff\xfe", "utf-16-le"),
        (b"\xfe\xff", "utf-16-be"),
        (b"\xef\xbb\xbf", "utf-8"),
    ):
        if content.startswith(bom):  # the tool reads these; a host's answer is always UTF-8
            content = content[len(bom) :].decode(encoding).encode("utf-8")
    try:
        text = content.decode("utf-8")
    except UnicodeDecodeError:
        return False
    if len(content) > LIMIT:
        return False
    report = report_checks.json_object(text)
    return report is not None and report_checks.report_problem(report) == ""


def main():
    cli = sys.argv[1]
    failed = []
    built = pathlib.Path(cli).resolve().parent / "tool-contract.json"
    if not built.is_file():
        failed.append("the build wrote no %s: build the target tool_contract" % built)
    elif built.read_bytes() != SHIPPED_CONTRACT.read_bytes():
        failed.append(
            "the role ships another tool-contract.json than the build wrote: cp %s %s"
            % (built, SHIPPED_CONTRACT)
        )
    printed = subprocess.run(
        [cli, "--json"], capture_output=True, text=True, env={"LANG": "C", "PATH": "/usr/bin:/bin"}
    )
    if printed.returncode not in (0, 1):
        sys.exit("FAIL: %s --json: exit %d: %s" % (cli, printed.returncode, printed.stderr))
    report = json.loads(printed.stdout)

    # change to the tool's output, what the comparison must say
    trials = [
        ("a key planted", planted(report, "microcode", "0xF0"), 'the tool prints "microcode"'),
        (
            "a key removed",
            removed(report, "hypervisor_vendor"),
            'no longer prints "hypervisor_vendor"',
        ),
        ("a key retyped", planted(report, "hypervisor", "yes"), 'prints "hypervisor" as str'),
        (
            "a group renamed",
            planted(report, "groups", dict(report["groups"] or {}, leaf3_ebx="0")),
            "the tool's groups are",
        ),
    ]
    for name, doc, want in trials:
        got = "; ".join(schema_differences(doc))
        if (want == "") != (got == "") or want not in got:
            failed.append("%s: the comparison says %r, not %r" % (name, got, want))
    if not report_checks.report_problem(report) == "":
        failed.append(
            "the controller refuses the tool's own report: %s"
            % report_checks.report_problem(report)
        )

    with tempfile.TemporaryDirectory() as folder:
        cases = [(p.name, p.read_bytes()) for p in sorted(FIXTURES.iterdir())]
        text = json.dumps(report).encode()
        cases += [
            ("padded to the limit", text + b" " * (LIMIT - len(text))),
            ("one byte past the limit", text + b" " * (LIMIT + 1 - len(text))),
            (
                "a register group edited, the code kept",
                json.dumps(fake_report.forged(report)).encode(),
            ),
        ]
        for name, content in cases:
            path = pathlib.Path(folder) / "fixture.json"
            path.write_bytes(content)
            tool, controller = tool_takes(cli, path), controller_takes(content)
            print(
                "%-5s %s (the tool %s it)"
                % ("ok" if tool == controller else "FAIL", name, "takes" if tool else "refuses")
            )
            if tool != controller:
                failed.append(
                    "fixture %s: the tool %s it, the controller %s it"
                    % (name, "takes" if tool else "refuses", "takes" if controller else "refuses")
                )
    for difference in schema_differences(report):
        failed.append(difference)
    for failure in failed:
        print("FAIL: " + failure, file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
