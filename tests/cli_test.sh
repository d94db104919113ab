#!/usr/bin/env bash
# The command-line tool against an independent computation: the registers as the cpuid tool
# reads them, MD5 from coreutils, the code cut from digits 9-14 and 19-24.
set -euo pipefail
cli=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
# The checks before the language table read the English messages.
export LC_ALL=C.UTF-8
unset LANGUAGE

code=$("$cli")
[[ $code =~ ^[0-9A-F]{6}-[0-9A-F]{6}$ ]] || fail "code has the wrong form: '$code'"
[[ $("$cli") == "$code" ]] || fail "the code changed between two runs"

reference=$("$(dirname "$0")/reference-code") || fail "no reference code"
read -r text digest expected <<<"$reference"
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

# --compare: the code against an earlier report. Exit 0 when it is the same, 4 when it
# differs, 2 when the file is not a report; the message names the file and what is wrong.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # run ARGS...: sets out, err and status
    set +e
    out=$("$cli" "$@" 2>"$tmp/err")
    status=$?
    set -e
    err=$(cat "$tmp/err")
}
printf '%s\n' "$json" >"$tmp/now.json"
run --compare "$tmp/now.json"
[[ $status -eq 0 ]] || fail "--compare with this machine's report exited $status: $out $err"
grep -qxF "The code is the same." <<<"$out" || fail "--compare of the same report: $out"
[[ $(tail -n 1 <<<"$out") == "Nothing that enters the code changed." ]] || fail "no cause: $out"

# Reports as another machine would have written them: one feature flag (PSE, bit 3) or the
# signature changed, with the code MD5 gives for them; and this one as older versions wrote it.
python3 - "$tmp" <<'PY'
import hashlib, json, sys
tmp = sys.argv[1]
now = json.load(open(f"{tmp}/now.json"))
def variant(name, group, value):
    doc = dict(now)
    groups = doc["processor_text"].split("-")
    groups[group] = "%08X" % value(int(groups[group], 16))
    doc["processor_text"] = "-".join(groups)
    doc["groups"] = dict(zip(["feature_flags", "signature", "leaf3_edx", "leaf3_ecx"], groups))
    digest = hashlib.md5((doc["processor_text"] + "826194").encode()).hexdigest().upper()
    doc["digest"], doc["code"] = digest, digest[8:14] + "-" + digest[18:24]
    json.dump(doc, open(f"{tmp}/{name}.json", "w"))
variant("flag", 0, lambda v: v ^ 8)
variant("signature", 1, lambda v: 0x000906EA if v != 0x000906EA else 0x000A0671)
older = {k: v for k, v in now.items() if k not in ("feature_flag_names", "hypervisor_vendor")}
json.dump(older, open(f"{tmp}/older.json", "w"))
PY
flags=${text:0:8}
if (( 0x$flags & 8 )); then moved="turned on: PSE (bit 3)"; else moved="turned off: PSE (bit 3)"; fi
run --compare "$tmp/flag.json"
[[ $status -eq 4 ]] || fail "a changed feature flag exited $status, not 4: $out $err"
grep -qxF "The code changed." <<<"$out" || fail "a changed flag: no 'The code changed.': $out"
grep -qF "  1  feature flags (leaf 1 EDX): $(printf '%08X' $((0x$flags ^ 8))) -> $flags" <<<"$out" ||
    fail "a changed flag: the group is not shown old -> new: $out"
grep -qxF "       $moved" <<<"$out" || fail "a changed flag: '$moved' missing: $out"
grep -q "^Only feature flags changed" <<<"$out" || fail "a changed flag: no cause: $out"
run --compare "$tmp/signature.json"
[[ $status -eq 4 ]] || fail "a changed signature exited $status, not 4"
grep -q "^  2  signature (leaf 1 EAX): [0-9A-F]\{8\} -> ${text:9:8}$" <<<"$out" || fail "signature: $out"
grep -q "^       family [0-9]* -> [0-9]*, model .* stepping [0-9]* -> [0-9]*" <<<"$out" || fail "signature not decoded: $out"
grep -q "^The signature changed" <<<"$out" || fail "signature: no cause: $out"
run --compare "$tmp/older.json"
[[ $status -eq 0 ]] || fail "a report of an older version exited $status: $err"
run --compare "$tmp/flag.json" --json
[[ $status -eq 4 ]] || fail "--compare --json of a changed flag exited $status"
python3 - "$out" "$code" <<'PY' || fail "--compare --json is wrong: $out"
import json, sys
doc = json.loads(sys.argv[1])
assert doc["same_code"] is False and doc["now"]["code"] == sys.argv[2]
assert [g["group"] for g in doc["changed_groups"]] == ["feature_flags"]
moved = doc["feature_flags_turned_on"] + doc["feature_flags_turned_off"]
assert moved == [{"bit": 3, "name": "PSE"}], moved
# The documented word; "in a virtual machine" where either report says a hypervisor ran.
vm = doc["then"]["hypervisor"] or doc["now"]["hypervisor"]
want = "feature_flags_in_virtual_machine" if vm else "feature_flags"
assert doc["cause"] == want, (doc["cause"], want)
assert doc["likely_cause"].startswith("Only feature flags")
PY
# --quiet: the exit status alone, for a timer or cron job.
for row in "now.json 0" "flag.json 4" "signature.json 4"; do
    read -r file expected <<<"$row"
    run --compare "$tmp/$file" --quiet
    [[ $status -eq $expected && -z $out && -z $err ]] ||
        fail "--compare $file --quiet: exit $status (not $expected), printed '$out' '$err'"
done
run --json --compare "$tmp/now.json"
[[ $status -eq 0 ]] || fail "--json --compare of the same report exited $status"
python3 -c 'import json,sys; assert json.loads(sys.argv[1])["same_code"]' "$out" ||
    fail "--json --compare of the same report: $out"

# Files that are not reports: exit 2, nothing on standard output, the file named with what is wrong.
: >"$tmp/empty.json"
head -c 100 "$tmp/now.json" >"$tmp/truncated.json"
printf 'Authentication code: %s\n' "$code" >"$tmp/text.json"
printf '[1,2,3]\n' >"$tmp/list.json"
printf '{"name":"another program"}\n' >"$tmp/other.json"
sed 's/"code":"[^"]*"/"code":42/' "$tmp/now.json" >"$tmp/types.json"
truncate -s 4G "$tmp/huge.json"
mkdir "$tmp/folder.json"
cases=(
  "missing.json   cannot be opened: No such file or directory"
  "empty.json     is empty"
  "truncated.json is not JSON: the text ends in the middle of a value"
  "text.json      is not JSON at byte 1: syntax error while parsing value - invalid literal"
  "list.json      is not a report of 'authcode-cli --json': it holds a list, not an object"
  "other.json     is not a report of 'authcode-cli --json': it has no \"code\""
  "types.json     \"code\" is a number where a text belongs"
  "huge.json      is larger than 64 KiB"
  "folder.json    cannot be read: Is a directory"
)
for row in "${cases[@]}"; do
    read -r file message <<<"$row"
    for extra in "" --json --quiet; do
        # shellcheck disable=SC2086
        run --compare "$tmp/$file" $extra
        [[ $status -eq 2 ]] || fail "$file $extra: exit $status, not 2"
        [[ -z $out ]] || fail "$file $extra: printed '$out'"
        [[ $err == "authcode-cli: '$tmp/$file' "*"$message"* ]] || fail "$file $extra: message '$err'"
    done
done
rm -f "$tmp/huge.json"
for bad in "--compare" "--compare $tmp/now.json --explain" "--compare $tmp/now.json --compare $tmp/now.json" \
           "--compare --json" "--quiet" "--json --quiet" "--compare $tmp/now.json --quiet --json" \
           "--compare $tmp/now.json --quiet --quiet" "--compare --quiet"; do
    # shellcheck disable=SC2086
    run $bad
    [[ $status -eq 2 && -n $err ]] || fail "'$bad' exited $status with '$err'"
done

"$cli" --help | grep -q -- '--explain' || fail "--help does not list --explain"
"$cli" --help | grep -q -- '--compare FILE' || fail "--help does not list --compare"
"$cli" --help | grep -q -- '--quiet' || fail "--help does not list --quiet"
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
for i in 1 2 3 4 5 6 7 8; do "$cli" >"$tmp/$i" & done
wait
for i in 1 2 3 4 5 6 7 8; do [[ $(cat "$tmp/$i") == "$code" ]] || fail "copy $i printed $(cat "$tmp/$i")"; done
# Every message of the sources has a translation in each catalogue: msgcmp fails on a message
# that is missing, left empty or marked fuzzy.
source_dir=$(dirname "$(readlink -f "$0")")/..
command -v xgettext >/dev/null && command -v msgcmp >/dev/null ||
    fail "xgettext and msgcmp are missing: run scripts/install-deps (gettext)"
xgettext -C --from-code=UTF-8 --keyword=Tr --keyword=TrLater -o "$tmp/messages.pot" "$source_dir"/cli/*.cpp \
    "$source_dir"/authcode/ProcessorFacts.h
for po in "$source_dir"/po/zh_CN.po "$source_dir"/po/zh_TW.po; do
    msgcmp "$po" "$tmp/messages.pot" 2>"$tmp/msgcmp" || fail "$(basename "$po") lacks translations: $(cat "$tmp/msgcmp")"
done

# The messages in each language, in locales made here: the help, --explain, a report whose code
# differs and a missing file, each with the language's own phrase. What scripts read (the
# code, the JSON with its cause words, the exit status) is the same bytes in every language.
mkdir "$tmp/locales"
for locale in zh_CN zh_TW; do
    localedef -i "$locale" -f UTF-8 "$tmp/locales/$locale.UTF-8" 2>"$tmp/err" ||
        [[ -f $tmp/locales/$locale.UTF-8/LC_CTYPE ]] ||
        fail "localedef could not make $locale.UTF-8 (run scripts/install-deps: locales): $(cat "$tmp/err")"
done
in_language() { LOCPATH=$tmp/locales LC_ALL=$language "$cli" "$@"; }
english_json=$("$cli" --json)
english_compare=$("$cli" --compare "$tmp/flag.json" --json || true)
languages=(
  "C.UTF-8|Usage: authcode-cli|Processor identification text: $text|The code changed.|Only feature flags changed|cannot be opened"
  "zh_CN.UTF-8|用法：authcode-cli|处理器标识文本：$text|认证码变了。|只有特征位变了|无法打开"
  "zh_TW.UTF-8|用法：authcode-cli|處理器識別文字：$text|認證碼變了。|只有特徵位元變了|無法開啟"
)
for row in "${languages[@]}"; do
    IFS='|' read -r language help explain changed cause missing <<<"$row"
    in_language --help | grep -qF "$help" || fail "$language: --help lacks '$help'"
    out=$(in_language --explain)
    grep -qF "$explain" <<<"$out" || fail "$language: --explain lacks '$explain': $out"
    [[ $(tail -n 1 <<<"$out") == *"$code" ]] || fail "$language: --explain does not end with the code: $out"
    [[ $(in_language) == "$code" ]] || fail "$language: the code line differs"
    [[ $(in_language --json) == "$english_json" ]] || fail "$language: --json differs from English"
    set +e
    out=$(in_language --compare "$tmp/flag.json")
    status=$?
    json=$(in_language --compare "$tmp/flag.json" --json)
    err=$(in_language --compare "$tmp/missing.json" 2>&1 >/dev/null)
    missing_status=$?
    set -e
    [[ $status -eq 4 ]] || fail "$language: --compare of a changed report exited $status, not 4"
    grep -qxF "$changed" <<<"$out" || fail "$language: --compare lacks '$changed': $out"
    grep -qF "$cause" <<<"$out" || fail "$language: --compare lacks the cause '$cause': $out"
    [[ $json == "$english_compare" ]] || fail "$language: --compare --json differs from English: $json"
    [[ $missing_status -eq 2 && $err == *"$tmp/missing.json"*"$missing"* ]] ||
        fail "$language: a missing file exited $missing_status with '$err'"
done

echo "cli: all checks passed"
