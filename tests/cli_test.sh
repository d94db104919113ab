#!/usr/bin/env bash
# The command-line tool against an independent computation: the registers as the cpuid tool
# reads them, MD5 from coreutils, the code cut from digits 9-14 and 19-24.
set -euo pipefail
cli=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

code=$("$cli")
[[ $code =~ ^[0-9A-F]{6}-[0-9A-F]{6}$ ]] || fail "code has the wrong form: '$code'"
[[ $("$cli") == "$code" ]] || fail "the code changed between two runs"

command -v cpuid >/dev/null || fail "the cpuid tool is missing: run scripts/install-deps"
# 'cpuid -r -1 -l N' prints: 0x0000000N 0x00: eax=0x... ebx=0x... ecx=0x... edx=0x...
reg() { cpuid -r -1 -l "$1" | sed -n "s/.*$2=0x\([0-9a-f]*\).*/\1/p" | head -n 1 | tr a-f A-F; }
text="$(reg 1 edx)-$(reg 1 eax)-$(reg 3 edx)-$(reg 3 ecx)"
[[ ${#text} -eq 35 ]] || fail "could not read the registers with cpuid: '$text'"
digest=$(printf '%s826194' "$text" | md5sum | cut -c1-32 | tr a-f A-F)
expected="${digest:8:6}-${digest:18:6}"
[[ $code == "$expected" ]] || fail "code $code, but MD5($text + 826194) = $digest gives $expected"

explain=$("$cli" --explain)
grep -qF "Processor identification text: $text" <<<"$explain" || fail "--explain lacks the text"
grep -qF "MD5 digest: $digest" <<<"$explain" || fail "--explain lacks the digest"
grep -qF "Authentication code: $code" <<<"$explain" || fail "--explain lacks the code"

json=$("$cli" --json)
python3 - "$json" "$code" "$text" "$digest" <<'PY' || fail "--json is wrong: $json"
import json, sys
doc = json.loads(sys.argv[1])
assert doc["code"] == sys.argv[2]
assert doc["processor_text"] == sys.argv[3]
assert doc["digest"] == sys.argv[4]
assert doc["suffix"] == "826194"
assert set(doc) >= {"groups", "signature", "leaf3", "hypervisor", "digest_service"}
PY

"$cli" --help | grep -q -- '--explain' || fail "--help does not list --explain"
"$cli" --version | grep -qE '^authcode-cli [0-9]+\.[0-9]+' || fail "--version"
for bad in --nonsense -x "--json --explain"; do
    set +e
    # shellcheck disable=SC2086
    "$cli" $bad >/dev/null 2>err.txt
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "'$bad' exited $status, not 2"
    [[ -s err.txt ]] || fail "'$bad' gave no message"
done
rm -f err.txt

if "$cli" >/dev/full 2>/dev/null; then fail "a failed write to standard output was reported as success"; fi

# Copies started together all print the same code.
tmp=$(mktemp -d)
for i in 1 2 3 4 5 6 7 8; do "$cli" >"$tmp/$i" & done
wait
for i in 1 2 3 4 5 6 7 8; do [[ $(cat "$tmp/$i") == "$code" ]] || fail "copy $i printed $(cat "$tmp/$i")"; done
rm -rf "$tmp"
echo "cli: all checks passed"
