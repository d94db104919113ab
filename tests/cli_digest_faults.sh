#!/usr/bin/env bash
# The tool when its digest service fails at each step, or lacks a routine: "-" and exit 1, or
# the missing routine named and exit 3; never a crash, and every digest context given back.
set -uo pipefail
cli=$1 failing=$2 incomplete=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

normal=$("$cli") || fail "the tool fails with the system library"

# step            expected output   expected exit
cases=(
  "none           $normal           0"
  "new            -                 1"
  "digestbyname   -                 1"
  "init           -                 1"
  "update         -                 1"
  "final          -                 1"
)
for row in "${cases[@]}"; do
  read -r step want status <<<"$row"
  for args in "" "--explain" "--json"; do
    # shellcheck disable=SC2086
    out=$(AUTHCODE_FAKE_CRYPTO_FAIL=$step LD_LIBRARY_PATH=$failing "$cli" $args 2>"$tmp/err")
    got=$?
    [[ $got -eq $status ]] || fail "step $step $args: exit $got, expected $status"
    grep -q "fake-libcrypto: 0 contexts live at unload" "$tmp/err" ||
      fail "step $step $args: the stand-in was not unloaded clean: $(cat "$tmp/err")"
    if [[ -z $args ]]; then
      [[ $out == "$want" ]] || fail "step $step: printed '$out', expected '$want'"
    fi
    if [[ $status -ne 0 ]]; then
      grep -q "digest service failed" "$tmp/err" || fail "step $step $args: no message on stderr"
    fi
  done
done

out=$(LD_LIBRARY_PATH=$incomplete "$cli" 2>"$tmp/err")
got=$?
[[ $got -eq 3 ]] || fail "a routine missing: exit $got, expected 3"
[[ -z $out ]] || fail "a routine missing: printed '$out'"
grep -q "^authcode-cli: The routine EVP_get_digestbyname .*libcrypto.so.3" "$tmp/err" ||
  fail "a routine missing: the message names neither routine nor library: $(cat "$tmp/err")"
# In the user's language too, with the tool's own name once and the library named before the routine.
LANG=C.UTF-8 LANGUAGE=zh_CN LD_LIBRARY_PATH=$incomplete "$cli" 2>"$tmp/err"
grep -qx "authcode-cli: 库 libcrypto.so.3 中找不到例程 EVP_get_digestbyname，程序结束。" "$tmp/err" ||
  fail "a routine missing, in Chinese: $(cat "$tmp/err")"
echo "cli_digest_faults: all checks passed"
