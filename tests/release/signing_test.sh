#!/usr/bin/env bash
# The publisher's signatures, with throw-away keys made here (tests/release/make-test-keys) and
# removed at the end: scripts/package-win32 on copies of the unsigned build, with and without
# keys and with each kind of wrong key; scripts/verify-release on genuine and tampered downloads;
# and the signed programs under Wine, against the unsigned ones and the Linux build.
# BUILD_DIR itself is only read.
# Usage: signing_test.sh BUILD_DIR WINE_BUILD_DIR LINUX_CLI
#   BUILD_DIR       build/win32 after `make package-win32` without keys
#   WINE_BUILD_DIR  a build of the same sources that Wine runs here (build/win32, or
#                   build/win32-x64 where 32-bit Wine cannot run)
#   LINUX_CLI       the Linux build's authcode-cli, whose code the signed programs must show
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/../..")
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $# -eq 3 ]] || fail "usage: signing_test.sh BUILD_DIR WINE_BUILD_DIR LINUX_CLI"
build=$(readlink -f "$1") wine_build=$(readlink -f "$2") linux_cli=$(readlink -f "$3")
for tool in osslsigncode minisign openssl; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps win32"
done
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($3): run make build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
host=$(sed -n 's/^AUTH_SITE_HOST:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
zip=authcode-win32-$version.zip
for f in authcode.exe authcode-cli.exe argv_logger.exe "$zip" SHA256SUMS; do
  [[ -f $build/$f ]] || fail "$build/$f is missing: run make package-win32"
done
for f in authcode.exe authcode-cli.exe argv_logger.exe; do
  [[ -f $wine_build/$f ]] || fail "$wine_build/$f is missing: build $wine_build"
done
# The unsigned build is what every row compares with.
for f in authcode.exe authcode-cli.exe; do
  [[ $(osslsigncode verify -in "$build/$f" 2>&1) == *"No signature found"* ]] ||
    fail "$build/$f is signed: run make package-win32 without SIGN_KEY"
done

# The rows without keys compare with BUILD_DIR's zip, whose entries are dated as packing now dates them.
python3 - "$build/$zip" "${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}" <<'EOF' ||
import sys, time, zipfile
date = max(time.gmtime(int(sys.argv[2]))[:6], (1980, 1, 1, 0, 0, 0))
sys.exit(zipfile.ZipFile(sys.argv[1]).infolist()[0].date_time != date[:5] + (date[5] // 2 * 2,))
EOF
  fail "$build/$zip was packed before the last commit: run make package-win32"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
keys=$tmp/keys
mkdir "$keys" && "$here/make-test-keys" "$keys" || fail "could not make the test keys"
epoch=1700000000  # 2023-11-14 22:13:20 UTC, the signing time written into every signature here
signer=(SIGN_KEY="$keys/sign.key" SIGN_CERT="$keys/sign.pem" SOURCE_DATE_EPOCH="$epoch" MINISIGN_KEY="$keys/minisign.key")

failed=0
row() {  # NAME RESULT...: RESULT empty when the row passed, else what went wrong
  local name=$1; shift
  if [[ -z "$*" ]]; then echo "PASS $name"; else echo "FAIL $name: $*"; failed=1; fi
}
# A release folder with copies of the unsigned programs, as package-win32 finds a build.
release_copy() {
  mkdir -p "$tmp/$1"
  cp "$build/CMakeCache.txt" "$build/authcode.exe" "$build/authcode-cli.exe" "$tmp/$1/"
  echo "$tmp/$1"
}
# package-win32 on FOLDER with only the keys given (none of the caller's): without them it
# packs as `make package-win32` did. Its messages in FOLDER.out, its exit status returned.
pack() {  # FOLDER [VARIABLE=VALUE]...
  local folder=$1; shift
  env -u SIGN_KEY -u SIGN_CERT -u SIGN_PKCS11_MODULE -u SIGN_PASS_FILE -u SIGN_TIMESTAMP \
    -u MINISIGN_KEY "$@" "$root/scripts/package-win32" "$folder" >"$folder.out" 2>&1
}
same() {  # FOLDER_A FOLDER_B FILE...: the files that differ between the two
  local a=$1 b=$2 f; shift 2
  for f in "$@"; do cmp -s "$a/$f" "$b/$f" || echo "$f differs;"; done
}
signed_by_test_ca() {  # FILE: what is wrong with its signature
  local out
  out=$(osslsigncode verify -CAfile "$keys/ca.pem" -in "$1" 2>&1) || echo "$1 does not verify against the test CA: $(tail -n 3 <<<"$out")"
  osslsigncode verify -CAfile "$keys/other-ca.pem" -in "$1" >/dev/null 2>&1 && echo "$1 verifies against another CA"
  grep -q 'Signing time: Nov 14 22:13:20 2023 GMT' <<<"$out" ||
    echo "$1 is not signed at SOURCE_DATE_EPOCH: $(grep 'Signing time' <<<"$out")"
}
unsigned_is_build() {  # FOLDER: the programs with the signature removed, against the unsigned build
  local f
  for f in authcode.exe authcode-cli.exe; do
    rm -f "$tmp/removed.exe"
    osslsigncode remove-signature -in "$1/$f" -out "$tmp/removed.exe" >/dev/null 2>&1 &&
      cmp -s "$tmp/removed.exe" "$build/$f" || echo "$f without its signature is not the unsigned build's;"
  done
}
zip_holds() {  # FOLDER: the programs in its zip against the programs beside it
  python3 - "$1/$zip" "$1" <<'EOF'
import sys, zipfile
from pathlib import Path
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in ("authcode.exe", "authcode-cli.exe"):
        if z.read(name) != (Path(sys.argv[2]) / name).read_bytes():
            print(f"{name} in the zip is not the one beside it;")
EOF
}
sums_signed() {  # FOLDER: SHA256SUMS checks, and its signature verifies with the test key only
  (cd "$1" && sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1) || echo "sha256sum -c SHA256SUMS fails;"
  minisign -Vq -p "$keys/minisign.pub" -m "$1/SHA256SUMS" || echo "SHA256SUMS.minisig does not verify;"
  minisign -Vq -p "$keys/other-minisign.pub" -m "$1/SHA256SUMS" 2>/dev/null && echo "it verifies with another key;"
}
flip() {  # FILE OFFSET: one bit of the byte at OFFSET turned over
  python3 -c 'import sys; p, o = sys.argv[1], int(sys.argv[2]); d = bytearray(open(p, "rb").read()); d[o] ^= 1; open(p, "wb").write(d)' "$1" "$2"
}
files=(authcode.exe authcode-cli.exe "$zip" SHA256SUMS)

# --- package-win32 with keys, without, and again over an earlier run ---------------------
signed=$(release_copy signed)
pack "$signed" "${signer[@]}"
row "signed: exit 0, the programs verify against the test CA, signed at SOURCE_DATE_EPOCH" \
  "$( (( $? == 0 )) || cat "$signed.out"; for f in authcode.exe authcode-cli.exe; do signed_by_test_ca "$signed/$f"; done)"
row "signed: the signature removed gives the unsigned build" "$(unsigned_is_build "$signed")"
row "signed: the zip holds the signed programs, SHA256SUMS lists the signed files" \
  "$(zip_holds "$signed"; grep -q "$(sha256sum <"$signed/authcode.exe" | cut -d' ' -f1)  authcode.exe" "$signed/SHA256SUMS" || echo "SHA256SUMS lacks the signed authcode.exe"; sums_signed "$signed")"
cp -r "$signed" "$tmp/flipped"
flip "$tmp/flipped/SHA256SUMS" 10
row "signed: one flipped byte in SHA256SUMS fails its signature" \
  "$(minisign -Vq -p "$keys/minisign.pub" -m "$tmp/flipped/SHA256SUMS" 2>/dev/null && echo "it still verifies")"

again=$(release_copy again)
pack "$again" "${signer[@]}"
row "signed twice with the same key: the same bytes" "$(same "$signed" "$again" "${files[@]}" SHA256SUMS.minisig)"

unsigned=$(release_copy unsigned)
pack "$unsigned"
row "no key: the release is the unsigned one, and each step says so in one line" \
  "$(same "$build" "$unsigned" "${files[@]}"
     [[ ! -e $unsigned/SHA256SUMS.minisig ]] || echo "a SHA256SUMS.minisig was written;"
     [[ $(grep -c 'not signed' "$unsigned.out") -eq 2 && $(wc -l <"$unsigned.out") -eq 3 ]] ||
       echo "it printed: $(cat "$unsigned.out")")"

pack "$again"
row "no key after a signed run: the signatures are gone, the release is the unsigned one" \
  "$(same "$build" "$again" "${files[@]}"; [[ ! -e $again/SHA256SUMS.minisig ]] || echo "SHA256SUMS.minisig is left")"
pack "$again" "${signer[@]}" && pack "$again" "${signer[@]}"
row "signed over a signed run: one signature, the same bytes as signed once" \
  "$(same "$signed" "$again" "${files[@]}" SHA256SUMS.minisig)"

# Each wrong key fails with its message before anything is signed or packed.
wrong=(
  "wrong key|is not the key of the certificate|SIGN_KEY=$keys/other.key SIGN_CERT=$keys/sign.pem"
  "expired certificate|expired on Feb  1 00:00:00 2020|SIGN_KEY=$keys/sign.key SIGN_CERT=$keys/expired.pem"
  "certificate not valid yet|is valid only from Jan  1 00:00:00 2099|SIGN_KEY=$keys/sign.key SIGN_CERT=$keys/not-yet.pem"
  "certificate not for code signing|is not for code signing|SIGN_KEY=$keys/sign.key SIGN_CERT=$keys/server.pem"
  "missing key file|SIGN_KEY names $keys/none.key, which is no readable file|SIGN_KEY=$keys/none.key SIGN_CERT=$keys/sign.pem"
  "missing certificate file|SIGN_CERT names $keys/none.pem, which is no readable file|SIGN_KEY=$keys/sign.key SIGN_CERT=$keys/none.pem"
  "a certificate without its key|SIGN_CERT is set but SIGN_KEY is not|SIGN_CERT=$keys/sign.pem"
  "a key inside the source tree|inside the source tree|SIGN_KEY=$root/README.md SIGN_CERT=$keys/sign.pem"
  "missing minisign key|MINISIGN_KEY names $keys/none.key, which is no readable file|SIGN_KEY=$keys/sign.key SIGN_CERT=$keys/sign.pem MINISIGN_KEY=$keys/none.key"
)
for case in "${wrong[@]}"; do
  IFS='|' read -r name message variables <<<"$case"
  folder=$(release_copy "wrong-${name// /-}")
  read -ra assignments <<<"$variables"
  pack "$folder" "${assignments[@]}"
  status=$?
  row "$name: the build fails with its message, nothing signed or packed" \
    "$( (( status != 0 )) || echo "exit 0;"
       grep -qF "$message" "$folder.out" || echo "it said: $(cat "$folder.out");"
       same "$build" "$folder" authcode.exe authcode-cli.exe
       left=$(cd "$folder" && ls -A | grep -vxE 'CMakeCache.txt|authcode(-cli)?\.exe')
       [[ -z $left ]] || echo "it left $left")"
done

# --- scripts/verify-release against the unsigned build -----------------------------------
verify() { "$root/scripts/verify-release" --ca "$keys/ca.pem" --publisher "$keys/sign.pem" --built "$build" "$@" 2>&1; }
mkdir "$tmp/tampered"
cp "$signed/authcode.exe" "$tmp/tampered/code-changed.exe"
flip "$tmp/tampered/code-changed.exe" 2000
osslsigncode sign -certs "$keys/sign.pem" -key "$keys/sign.key" -in "$build/argv_logger.exe" \
  -out "$tmp/tampered/other-program.exe" >/dev/null 2>&1
osslsigncode sign -certs "$keys/other-publisher.pem" -key "$keys/other.key" -in "$build/authcode.exe" \
  -out "$tmp/tampered/other-publisher.exe" >/dev/null 2>&1
python3 - "$signed/$zip" "$tmp/tampered/$zip" <<'EOF'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as src, zipfile.ZipFile(sys.argv[2], "w") as dst:
    for info in src.infolist():
        data = src.read(info.filename)
        dst.writestr(info, data + b"\r\nrun setup.exe first\r\n" if info.filename == "README.txt" else data)
EOF
# FILE|the exit status|what the output must hold
verifications=(
  "$signed/$zip|0|OK   $signed/$zip: authcode-cli.exe: signed by /CN=authcode test publisher; without the signature it is authcode-cli.exe"
  "$signed/authcode.exe|0|without the signature it is authcode.exe of the build in $build"
  "$tmp/tampered/code-changed.exe|1|its signature does not verify"
  "$tmp/tampered/other-program.exe|1|but without the signature it is neither program"
  "$tmp/tampered/other-publisher.exe|1|Leaf hash match: failed"
  "$build/authcode.exe|1|it carries no signature"
  "$tmp/tampered/$zip|1|README.txt differs from the one of the build"
)
for case in "${verifications[@]}"; do
  IFS='|' read -r file want message <<<"$case"
  out=$(verify "$file")
  status=$?
  row "verify-release ${file#"$tmp"/}: exit $want" \
    "$( (( status == want )) || echo "exit $status;"; grep -qF "$message" <<<"$out" || echo "it said: $out")"
done
out=$("$root/scripts/verify-release" --ca "$keys/other-ca.pem" --built "$build" "$signed/authcode.exe" 2>&1)
row "verify-release against another CA: exit 1" \
  "$( (( $? == 1 )) || echo "exit 0;"; grep -q 'does not verify against' <<<"$out" || echo "it said: $out")"

# --- the signed programs under Wine ----------------------------------------------------------
# The build Wine runs, signed as a release is: the same code from the signed command-line tool as
# from the unsigned one and the Linux build, and the signed window passes the window test.
wine_signed=$tmp/wine-signed
mkdir "$wine_signed"
cp "$wine_build/authcode.exe" "$wine_build/authcode-cli.exe" "$wine_build/argv_logger.exe" "$wine_signed/"
env "${signer[@]:0:3}" "$root/scripts/sign-win32" "$wine_signed" >"$tmp/wine-sign.out" 2>&1
row "sign-win32 on the build Wine runs" \
  "$( (( $? == 0 )) || cat "$tmp/wine-sign.out"; for f in authcode.exe authcode-cli.exe; do signed_by_test_ca "$wine_signed/$f"; done)"
export WINEPREFIX=$wine_build/wineprefix
run_cli() {  # PROGRAM [ARGS]: its output and exit status
  local status
  "$root/tests/win32/wine-run" "$@" >"$tmp/cli.out" 2>&1
  status=$?
  tr -d '\r' <"$tmp/cli.out"
  echo "exit $status"
}
linux_code=$("$linux_cli")
for args in "" "--explain"; do
  # shellcheck disable=SC2086 # ARGS are words
  want=$(run_cli "$wine_build/authcode-cli.exe" $args)
  # shellcheck disable=SC2086
  got=$(run_cli "$wine_signed/authcode-cli.exe" $args)
  row "signed authcode-cli.exe ${args:-(no options)} under Wine: as unsigned, the Linux build's code" \
    "$([[ $got == "$want" ]] || echo "signed: $got; unsigned: $want;"
       grep -qF "$linux_code" <<<"$got" || echo "the Linux build's code $linux_code is not in: $got")"
done
unset WINEPREFIX
out=$("$root/tests/win32/window_test.sh" "$wine_signed" "$linux_cli" "http://$host/authkolvan" 2>&1)
row "signed authcode.exe under Wine: the window test (its code, buttons, clipboard)" \
  "$( (( $? == 0 )) || echo "$out")"

[[ $failed -eq 0 ]] || fail "signing: a row failed"
echo "signing: every row passed"
