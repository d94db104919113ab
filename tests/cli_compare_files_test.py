#!/usr/bin/env python3
"""`authcode-cli --compare OLD NEW`: two saved reports compared without asking the processor,
with the same verdicts, causes and exit statuses as a comparison with this computer; a file that
is missing, damaged or forged (its code is not its processor text's) ends it with status 2
before anything is printed on standard output.
Usage: cli_compare_files_test.py AUTHCODE-CLI"""

import json
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "support"))
import fake_report  # noqa: E402

TEXT = "BFEBFBFF-000906EA-00000000-00000000"
BASE = fake_report.report(TEXT, hypervisor=False, hypervisor_vendor=None)

# name, earlier, later, exit status, cause (--json), a line of standard error
CASES = [
    ("the same report", BASE, BASE, 0, "unchanged", None),
    ("a feature flag", BASE, fake_report.with_group(BASE, 0, 0xBFEBFBF7), 4, "feature_flags", None),
    (
        "the signature",
        BASE,
        fake_report.with_group(BASE, 1, 0x000A0671),
        4,
        "signature_changed",
        None,
    ),
    ("leaf 3", BASE, fake_report.with_group(BASE, 2, 0x0000ABCD), 4, "leaf3", None),
    (
        "a hypervisor appeared",
        BASE,
        fake_report.report(TEXT, BASE, hypervisor=True, hypervisor_vendor="KVMKVMKVM"),
        0,
        "unchanged",
        None,
    ),
    (
        "the earlier one forged",
        fake_report.forged(BASE),
        BASE,
        2,
        None,
        'was edited or damaged: its "code" is %s, but its "processor_text" gives ' % BASE["code"],
    ),
    (
        "the later one forged",
        BASE,
        fake_report.forged(BASE, group=1),
        2,
        None,
        "was edited or damaged",
    ),
    ("the later one damaged", BASE, '{"code": "B9DCAE', 2, None, "is not JSON"),
    ("the later one missing", BASE, None, 2, None, "cannot be opened"),
]


def run(cli, *arguments):
    return subprocess.run(
        [cli, *arguments],
        capture_output=True,
        text=True,
        env={"LANG": "C", "PATH": "/usr/bin:/bin"},
    )


def main():
    cli = sys.argv[1]
    failures = []
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        for number, (name, earlier, later, status, cause, error) in enumerate(CASES):
            paths = []
            for side, doc in (("earlier", earlier), ("later", later)):
                path = folder / f"{number}-{side}.json"
                if doc is not None:
                    path.write_text(doc if isinstance(doc, str) else json.dumps(doc))
                paths.append(str(path))
            text = run(cli, "--compare", *paths)
            as_json = run(cli, "--compare", *paths, "--json")
            quiet = run(cli, "--compare", *paths, "--quiet")
            problems = []
            for mode, result in (("text", text), ("--json", as_json), ("--quiet", quiet)):
                if result.returncode != status:
                    problems.append(
                        f"{mode}: exit {result.returncode}, not {status}: {result.stderr.strip()}"
                    )
            if quiet.stdout:
                problems.append(f"--quiet printed {quiet.stdout!r}")
            if error is None:
                verdict = json.loads(as_json.stdout)
                if (verdict["cause"], verdict["file"], verdict["new_file"]) != (
                    cause,
                    paths[0],
                    paths[1],
                ):
                    problems.append(f"--json: {verdict}")
                if verdict["now"]["code"] != (later or {}).get("code"):
                    problems.append('--json: "now" is not the later report')
                if not text.stdout.startswith(
                    f"The earlier report {paths[0]} compared with the later report {paths[1]}:\n"
                ):
                    problems.append(f"text: {text.stdout!r}")
                if verdict["likely_cause"] not in " ".join(text.stdout.split()):
                    problems.append(f"text: no cause sentence in {text.stdout!r}")
            else:
                for mode, result in (("text", text), ("--json", as_json)):
                    if result.stdout or error not in result.stderr:
                        problems.append(
                            f"{mode}: printed {result.stdout!r}, said {result.stderr!r}"
                        )
            failures += [f"{name}: {p}" for p in problems]
            failed += bool(problems)
            print(("FAIL " if problems else "ok   ") + name)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
