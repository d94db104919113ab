#!/usr/bin/env bash
# authcode-cli.exe under Wine against the Linux build on the same machine: the same processor,
# the same digest through the Windows cryptographic service, so the same code.
# Usage: cli_test.sh [--quick] BUILD_DIR LINUX_CLI
#   --quick  the code, --explain, --json and --compare against the Linux build only (what the
#            test PC runs on each processor model after the first)
set -euo pipefail
quick=no
[[ ${1:-} != --quick ]] || { quick=yes; shift; }
build=$(readlink -f "$1") linux_cli=$2
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($linux_cli): run make build"
# The checks before the file-name table compare English with English.
export AUTHCODE_LANG=en LC_ALL=C.UTF-8
unset LANGUAGE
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
# Another machine's report: one feature flag apart, with the code that follows from it.
PYTHONPATH=$here/../support python3 -c '
import json, sys, fake_report
same = json.load(open(sys.argv[1]))
flags = int(same["processor_text"][:8], 16)
json.dump(fake_report.with_group(same, 0, flags ^ 8), open(sys.argv[2], "w"))
' "$tmp/same.json" "$tmp/other.json"
for row in "same.json 0" "other.json 4" "missing.json 2"; do
    read -r file want <<<"$row"
    for extra in "" --json --quiet; do
        set +e
        # shellcheck disable=SC2086
        # A missing file in each system's own words, the rest alike.
        linux_out=$("$linux_cli" --compare "$tmp/$file" $extra 2>&1 | sed "s|$tmp/$file|FILE|" |
            sed 's/No such file or directory$/The system cannot find the file specified./')
        # shellcheck disable=SC2086
        out=$(cli --compare "Z:${tmp//\//\\}\\$file" $extra 2>&1)
        status=$?
        set -e
        out=$(tr -d '\r' <<<"$out" | sed 's|Z:[^ "]*'"$file"'|FILE|')
        [[ $status -eq $want ]] || fail "--compare $file $extra exited $status, not $want: $out"
        [[ $out == "$linux_out" ]] || fail "--compare $file $extra differs from Linux:"$'\n'"$out"$'\n'"$linux_out"
    done
done

if [[ $quick == yes ]]; then
    echo "cli under Wine: the quick checks passed"
    exit 0
fi

set +e
"$here/wine-run" "$build/authcode-cli.exe" --nonsense >/dev/null 2>&1
status=$?
set -e
[[ $status -eq 2 ]] || fail "an unknown option exited $status, not 2"
# File names outside the ANSI code page, under an English and a Chinese locale (code page 936,
# where the ANSI calls opened 登记时.json but wrote its name wrong in the JSON): each opens, the
# output names it, "file" in --compare --json holds it, and what goes to a file is UTF-8.
# Through a terminal (script) the program writes to a console instead; Wine's console passes
# characters beyond U+FFFF on as two halves, so the emoji is left out of those rows.
locales=$build/test-locales
[[ -f $locales/zh_CN.UTF-8/LC_CTYPE ]] || fail "the Chinese test locales are missing in $locales: build the tests"
command -v script >/dev/null || fail "script (util-linux) is missing"
for locale in C.UTF-8 zh_CN.UTF-8; do
    for name in 登记时.json 한국.json 😀.json; do
        cp "$tmp/same.json" "$tmp/$name"
        windows_name="Z:${tmp//\//\\}\\$name"
        in_locale() { LOCPATH=$locales LC_ALL=$locale "$here/wine-run" "$build/authcode-cli.exe" "$@"; }
        set +e
        in_locale --compare "$windows_name" >"$tmp/out.txt" 2>"$tmp/err.txt"
        status=$?
        in_locale --compare "$windows_name" --json >"$tmp/out.json" 2>>"$tmp/err.txt"
        json_status=$?
        set -e
        [[ $status -eq 0 && $json_status -eq 0 ]] ||
            fail "$locale: --compare $name exited $status and $json_status: $(cat "$tmp/err.txt")"
        python3 - "$tmp/out.txt" "$tmp/out.json" "$windows_name" <<'PY' || fail "$locale: $name: $(cat "$tmp/out.txt" "$tmp/out.json")"
import json, sys
text = open(sys.argv[1], "rb").read().decode("utf-8")  # strict: fails on anything but UTF-8
raw = open(sys.argv[2], "rb").read()
name = sys.argv[3]
assert "Compared with the earlier report " + name + ":" in text, "the output does not name the file"
assert json.loads(raw.decode("utf-8"))["file"] == name, "the JSON's file is not the name"
assert name.split("\\")[-1].encode("utf-8") in raw, "the JSON does not hold the name's UTF-8 bytes"
PY
        [[ $name == 😀.json ]] && continue
        # A wide terminal, so that the console breaks no line of its own.
        console=$(LOCPATH=$locales LC_ALL=$locale script -qec \
                  "stty cols 200 rows 50; $(printf '%q ' "$here/wine-run" "$build/authcode-cli.exe" --compare "$windows_name")" /dev/null) ||
            fail "$locale: --compare $name on a console failed: $console"
        grep -qF "Compared with the earlier report $windows_name:" <<<"$console" ||
            fail "$locale: the console does not show $name: $console"
    done
done

# The language: Chinese where the override asks for it, in any of the usual spellings, by the
# same rule as on Linux (English otherwise, the checks above). The first rows check the help,
# the JSON and a missing file's error (in the words Windows shows, translated) too; the
# spellings after them one run each.
languages=(
  "zh_CN|认证码相同。|full|用法：authcode-cli|无法打开：系统找不到指定的文件。"
  "zh_TW|認證碼相同。|full|用法：authcode-cli|無法開啟：系統找不到指定的檔案。"
  "en|The code is the same.|full|Usage: authcode-cli|cannot be opened: The system cannot find the file specified."
  "zh-TW|認證碼相同。"
  "zh_HK|認證碼相同。"
  "zh-MO|認證碼相同。"
  "zh-Hant|認證碼相同。"
  "zh-SG|认证码相同。"
  "zh-Hans-HK|认证码相同。"
  "fr-FR|The code is the same."
)
for row in "${languages[@]}"; do
    IFS='|' read -r language same full usage missing <<<"$row"
    out=$(AUTHCODE_LANG=$language cli --compare "Z:${tmp//\//\\}\\same.json")
    grep -qxF "$same" <<<"$out" || fail "AUTHCODE_LANG=$language: --compare lacks '$same': $out"
    [[ $full == full ]] || continue
    AUTHCODE_LANG=$language cli --help | grep -qF "$usage" || fail "AUTHCODE_LANG=$language: --help lacks '$usage'"
    [[ $(AUTHCODE_LANG=$language cli --json) == "$json" ]] || fail "AUTHCODE_LANG=$language: --json differs"
    err=$(AUTHCODE_LANG=$language "$here/wine-run" "$build/authcode-cli.exe" --compare "Z:${tmp//\//\\}\\missing.json" 2>&1 >/dev/null | tr -d '\r') || true
    grep -qF "$missing" <<<"$err" || fail "AUTHCODE_LANG=$language: a missing file: '$err'"
done
out=$(env AUTHCODE_LANG= LOCPATH="$locales" LC_ALL=zh_CN.UTF-8 "$here/wine-run" "$build/authcode-cli.exe" --help | tr -d '\r')
grep -qF "用法：authcode-cli" <<<"$out" || fail "a Chinese Wine without the override: --help is not Chinese: $out"

echo "cli under Wine: all checks passed"
