#!/usr/bin/python3
# A stand-in authcode-cli for the hostile-host cases: prints what its host's case says, per
# stage of the test. Usage: standin_cli.py CASE_FILE STAGE_FILE ARGS... where CASE_FILE holds
# {"answers": [ANSWER per stage]}. An ANSWER prints on standard output a report ("report": R)
# or a text as it is ("text": T), on standard error "stderr": T (in latin-1: each character one
# byte), and exits with "exit" (0 by default); or it is {"bytes": N, "report": R} (R padded to N
# bytes, written past the host's cut as a compromised tool can) or {"hang": PID_FILE} (writes
# its process id there, then never answers).
import json
import os
import sys
import time

case = json.load(open(sys.argv[1]))
stage = int(open(sys.argv[2]).read())
args = sys.argv[3:]
answer = case["answers"][min(stage, len(case["answers"]) - 1)]
out = sys.stdout

if args != ["--json"]:
    sys.stderr.write("standin: unknown arguments\n")
    sys.exit(2)
if "hang" in answer:
    with open(answer["hang"], "w") as f:
        f.write(str(os.getpid()))
    while True:
        time.sleep(3600)
if "bytes" in answer:
    # The playbook's command cuts what reaches standard output; the original output (file 4)
    # is open too, and a compromised tool writes there.
    try:
        out = os.fdopen(4, "w")
    except OSError:
        pass
    out.write(json.dumps(answer["report"])[:-1] + ', "pad": "')
    chunk = "x" * 65536
    for _ in range(answer["bytes"] // len(chunk)):
        out.write(chunk)
    out.write('"}\n')
    out.flush()
    sys.exit(0)
if "report" in answer:
    out.write(json.dumps(answer["report"]) + "\n")
elif "text" in answer:
    out.write(answer["text"] + "\n")
out.flush()
sys.stderr.buffer.write(answer.get("stderr", "").encode("latin-1"))
sys.exit(answer.get("exit", 0))
