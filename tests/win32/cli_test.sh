#!/usr/bin/env bash
# authcode-cli.exe under Wine against the Linux build on the same machine: the same processor,
# the same digest through the Windows cryptographic service, so the same code.
# Usage: cli_test.sh BUILD_DIR LINUX_CLI
set -euo pipefail
build=$(readlink -f "$1") linux_cli=$2
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($linux_cli): run make build"
cli() { "$here/wine-run" "$build/authcode-cli.exe" "$@" | tr -d '\r'; }

linux_code=$("$linux_cli")
code=$(cli)
[[ $code =~ ^[0-9A-F]{6}-[0-9A-F]{6}$ ]] || fail "code has the wrong form: '$code'"
[[ $code == "$linux_code" ]] || fail "authcode-cli.exe says $code, the Linux build $linux_code"

explain=$(cli --explain)
grep -qxF "Digest service: system service advapi32.dll (CryptoAPI)" <<<"$explain" ||
  fail "the digest did not come from the CryptoAPI: $explain"
text=$("$linux_cli" --explain | sed -n 's/^Processor identification text: //p')
grep -qxF "Processor identification text: $text" <<<"$explain" || fail "--explain lacks $text"
grep -qxF "Authentication code: $code" <<<"$explain" || fail "--explain lacks the code"

json=$(cli --json)
python3 - "$json" "$code" "$text" <<'PY' || fail "--json is wrong: $json"
import json, sys
doc = json.loads(sys.argv[1])
assert doc["code"] == sys.argv[2] and doc["processor_text"] == sys.argv[3]
assert doc["digest_service"] == "system service advapi32.dll (CryptoAPI)"
PY

# --compare: the same comparison as the Linux build's, for the same report, with the same exit
# status (only the file's name differs, written the Windows way).
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$linux_cli" --json >"$tmp/same.json"
sed 's/"code":"[^"]*"/"code":"000000-000000"/' "$tmp/same.json" >"$tmp/other.json"
for row in "same.json 0" "other.json 4" "missing.json 2"; do
    read -r file want <<<"$row"
    for extra in "" --json --quiet; do
        set +e
        # shellcheck disable=SC2086
        linux_out=$("$linux_cli" --compare "$tmp/$file" $extra 2>&1 | sed "s|$tmp/$file|FILE|")
        # shellcheck disable=SC2086
        out=$(cli --compare "Z:${tmp//\//\\}\\$file" $extra 2>&1)
        status=$?
        set -e
        out=$(tr -d '\r' <<<"$out" | sed 's|Z:[^ "]*'"$file"'|FILE|')
        [[ $status -eq $want ]] || fail "--compare $file $extra exited $status, not $want: $out"
        [[ $out == "$linux_out" ]] || fail "--compare $file $extra differs from Linux:"$'\n'"$out"$'\n'"$linux_out"
    done
done

set +e
"$here/wine-run" "$build/authcode-cli.exe" --nonsense >/dev/null 2>&1
status=$?
set -e
[[ $status -eq 2 ]] || fail "an unknown option exited $status, not 2"
echo "cli under Wine: all checks passed"
