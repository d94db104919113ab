#!/usr/bin/python3
# A stand-in authcode-cli for the hostile-host cases: prints what its host's case says, per
# stage of the test. Usage: standin_cli.py CASE_FILE STAGE_FILE ARGS... where CASE_FILE holds
# {"answers": [ANSWER per stage], "compare": [honest|lie|junk per stage]}; an ANSWER is a
# report (an object), {"text": T} printed as it is, {"bytes": N, "report": R} (R padded to N
# bytes) or {"exit": N, "stderr": T}.
import json
import sys

case = json.load(open(sys.argv[1]))
stage = int(open(sys.argv[2]).read())
args = sys.argv[3:]
answer = case["answers"][min(stage, len(case["answers"]) - 1)]
out = sys.stdout


def report_text():
    if "exit" in answer:
        sys.stderr.write(answer["stderr"])
        sys.exit(answer["exit"])
    if "bytes" in answer:  # the report, padded to that size with a key of its own
        out.write(json.dumps(answer["report"])[:-1] + ', "pad": "')
        chunk = "x" * 65536
        for _ in range(answer["bytes"] // len(chunk)):
            out.write(chunk)
        out.write('"}\n')
        sys.exit(0)
    return answer["text"] if "text" in answer else json.dumps(answer)


if args == ["--json"]:
    out.write(report_text() + "\n")
elif args[:2] == ["--compare", "/dev/stdin"]:
    report = json.loads(report_text())
    saved = json.loads(sys.stdin.read())
    how = case.get("compare", ["honest"])
    how = how[min(stage, len(how) - 1)]
    if how == "junk":
        out.write("this is not JSON\n")
        sys.exit(4)
    same = how == "lie" or saved["code"] == report["code"]
    out.write(json.dumps({
        "same_code": same,
        "then": {"code": saved["code"]},
        "now": {"code": report["code"]},
        "cause": case.get("cause", "unchanged" if same else "signature_changed"),
        "likely_cause": case.get("likely_cause", "The signature changed."),
    }) + "\n")
    sys.exit(0 if same else 4)
else:
    sys.stderr.write("standin: unknown arguments\n")
    sys.exit(2)
