#!/usr/bin/env bash
# The tool when its digest service fails at each step, lies, or lacks a routine. A library that
# fails or lies when it is checked at binding is not used: the built-in MD5 gives the code, and
# the report says why. One that fails later gives "-" and exit 1; one that lacks a routine is
# named with the routine, exit 3. Never a crash, and every digest context given back.
set -uo pipefail
cli=$1 failing=$2 incomplete=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

normal=$("$cli") || fail "the tool fails with the system library"
system="system library libcrypto.so.3"
refused="built-in MD5 (libcrypto.so.3 refused MD5)"

# step          fails from digest  lies  output   exit  digest service
cases=(
  "none           1                  no    $normal  0     $system"
  "new            2                  no    -        1     $system"
  "digestbyname   2                  no    -        1     $system"
  "init           2                  no    -        1     $system"
  "update         2                  no    -        1     $system"
  "final          2                  no    -        1     $system"
  "new            1                  no    $normal  0     $refused"
  "digestbyname   1                  no    $normal  0     $refused"
  "init           1                  no    $normal  0     $refused"
  "update         1                  no    $normal  0     $refused"
  "final          1                  no    $normal  0     $refused"
  "none           1                  yes   $normal  0     built-in MD5 (libcrypto.so.3 gave a wrong MD5)"
)
for row in "${cases[@]}"; do
  read -r step from lies want status service <<<"$row"
  what="step $step from digest $from, lies $lies"
  env=(AUTHCODE_FAKE_CRYPTO_FAIL="$step" AUTHCODE_FAKE_CRYPTO_FAIL_FROM="$from" LD_LIBRARY_PATH="$failing")
  [[ $lies == yes ]] && env+=(AUTHCODE_FAKE_CRYPTO_LIE=1)
  for args in "" "--explain" "--json"; do
    # shellcheck disable=SC2086
    out=$(env "${env[@]}" "$cli" $args 2>"$tmp/err")
    got=$?
    [[ $got -eq $status ]] || fail "$what $args: exit $got, expected $status"
    grep -q "fake-libcrypto: 0 contexts live at unload" "$tmp/err" ||
      fail "$what $args: the stand-in was not unloaded clean: $(cat "$tmp/err")"
    if [[ -z $args ]]; then
      [[ $out == "$want" ]] || fail "$what: printed '$out', expected '$want'"
    fi
    if [[ $args == --json ]]; then
      [[ $out == *"\"digest_service\":\"$service\""* ]] ||
        fail "$what: the report's digest service is not '$service': $out"
    fi
    if [[ $status -ne 0 ]]; then
      grep -q "digest service failed" "$tmp/err" || fail "$what $args: no message on stderr"
    fi
  done
done

# The system's libcrypto where its configuration allows only FIPS algorithms, which MD5 is not.
cat >"$tmp/fips.cnf" <<'EOF'
openssl_conf = openssl_init
[openssl_init]
alg_section = evp_properties
[evp_properties]
default_properties = fips=yes
EOF
out=$(OPENSSL_CONF=$tmp/fips.cnf "$cli" --json) || fail "with FIPS properties: exit $?"
[[ $out == *"\"code\":\"$normal\""* && $out == *"\"digest_service\":\"$refused\""* ]] ||
  fail "with FIPS properties: not the code $normal from the built-in MD5 saying why: $out"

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
