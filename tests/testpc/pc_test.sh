#!/usr/bin/env bash
# The 32-bit Windows programs as built (build/win32, the bytes that go into the zip) run in the
# test PC, an emulated x86 machine with 32-bit Wine (make-image, run-pc), on several processor
# models: Intel and AMD, old and new, and two without 64-bit mode of their own. On every model
# the command-line tool is checked against a code computed in the same PC from the raw
# registers, and against the Linux build; on the 32-bit Atom (n270) also the library,
# authcode.dll, called from C; on the first one also the window on the PC's X
# server, a missing CryptoAPI provider, the restricted library search, and the command-line
# tool signed as a release is (throw-away keys made here).
# Usage: pc_test.sh [--all] [--model NAME]... [--checks LIST] BUILD_DIR LINUX_CLI
#   --all    the behaviour table too (several minutes more in emulation)
#   --model  only the models named (see the list below)
#   --checks the checks on the first model instead, e.g. behaviour (see pc-job)
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/../..")
fail() { echo "FAIL: $*" >&2; exit 1; }

groups_first=cli,provider,window,library,signed
only=()
while [[ ${1:-} == --* ]]; do
  case $1 in
    --all) groups_first+=,behaviour; shift ;;
    --model) only+=("$2"); shift 2 ;;
    --checks) groups_first=$2; shift 2 ;;
    *) fail "unknown option $1" ;;
  esac
done
[[ $# -eq 2 ]] || fail "usage: pc_test.sh [--all] [--model NAME]... [--checks LIST] BUILD_DIR LINUX_CLI"
build=$(readlink -f "$1") linux_cli=$(readlink -f "$2")
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($2): run make build"
# The form's facts for the window's checks, from the same Linux build.
window_facts=$(dirname "$linux_cli")/window-facts
[[ -x $window_facts ]] || fail "$window_facts is missing: run make window-facts"
host=$(sed -n 's/^AUTH_SITE_HOST:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
[[ -n $host ]] || fail "$build is not a configured Windows build folder: run make build-win32"
address=http://$host/authkolvan
files=(authcode.exe authcode-cli.exe argv_logger.exe library_search_probe.exe plantedmark.dll
       lib/authcode.dll lib_c_interface.exe)
[[ $groups_first == *behaviour* ]] && files+=(win32_behaviour_tests.exe)
for f in "${files[@]}"; do
  [[ -f $build/$f ]] || fail "$build/$f is missing: run make build-win32"
done

# Each model: its name, QEMU's processor (models without 64-bit mode get only long mode and
# the other extended-leaf features the amd64 kernel needs; leaf 1 stays the model's), the checks.
models=(
  "Skylake-Client  Skylake-Client                  $groups_first"
  "Conroe          Conroe                          code"
  "EPYC-Rome       EPYC-Rome                       code"
  "Opteron_G2      Opteron_G2                      code"
  "n270            n270,+lm,+syscall,+nx           code,dll"
  "coreduo         coreduo,+lm,+syscall,+nx        code"
)

started=$SECONDS
image=$("$here/make-image") ||
  fail "the test PC could not be made (tests/testpc/make-image above says why); the 32-bit programs were not run"
echo "test PC: $image (ready after $((SECONDS - started)) s)"

work=$(mktemp -d "${TMPDIR:-/tmp}/authcode-testpc.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The programs signed with a throw-away key, as scripts/package-win32 signs a release; the PC
# gets the signed command-line tool beside the unsigned one.
if [[ $groups_first == *signed* ]]; then
  mkdir "$work/keys" "$work/signed"
  cp "$build/authcode.exe" "$build/authcode-cli.exe" "$work/signed/"
  "$root/tests/release/make-test-keys" "$work/keys" &&
    SIGN_KEY=$work/keys/sign.key SIGN_CERT=$work/keys/sign.pem SOURCE_DATE_EPOCH=1700000000 \
      "$root/scripts/sign-win32" "$work/signed" ||
    fail "could not sign the programs for the PC (tests/release/make-test-keys, scripts/sign-win32)"
  rm -rf "$work/keys"
fi
passed=0 failed=0
codes=()
for row in "${models[@]}"; do
  read -r model cpu groups <<<"$row"
  if [[ ${#only[@]} -gt 0 && " ${only[*]} " != *" $model "* ]]; then continue; fi
  share=$work/$model
  mkdir -p "$share/build" "$share/linux" "$share/tests" "$share/scripts"
  cp -r "$root/tests/win32" "$root/tests/testpc" "$root/tests/support" "$root/tests/reference-code" \
    "$share/tests/"
  cp "$root/scripts/virtual-display" "$root/scripts/window-harness" "$share/scripts/"
  for f in "${files[@]}"; do mkdir -p "$share/build/$(dirname "$f")" && cp "$build/$f" "$share/build/$f"; done
  [[ ! -d $work/signed ]] || cp "$work/signed/authcode-cli.exe" "$share/build/authcode-cli-signed.exe"
  # The Chinese locales the command-line test gives Wine, made by the build: the PC has no
  # locale sources (cli_test.sh says so when they are missing).
  [[ -d $build/test-locales ]] && cp -r "$build/test-locales" "$share/build/"
  cp "$linux_cli" "$window_facts" "$share/linux/"
  printf '#!/bin/bash\nexec /host/tests/testpc/pc-job %q %q %s\n' "$model" "$address" "${groups//,/ }" >"$share/job"
  chmod +x "$share/job"
  boot_started=$SECONDS
  "$here/run-pc" --image "$image" --cpu "$cpu" --timeout 1800 "$share" >"$share/run-pc.out" 2>&1
  status=$?
  elapsed=$((SECONDS - boot_started))
  if [[ ! -f $share/results ]]; then
    failed=$((failed + 1))
    echo "FAIL $model: the PC did not run the checks (processor $cpu):"
    cat "$share/run-pc.out"
    continue
  fi
  checks=0
  while read -r verdict name seconds; do
    checks=$((checks + seconds))
    if [[ $verdict == PASS ]]; then
      passed=$((passed + 1))
      echo "PASS $name (${seconds} s)"
    else
      failed=$((failed + 1))
      echo "FAIL $name (${seconds} s), on processor $cpu:"
      sed 's/^/    /' "$share/logs/$name.log" 2>/dev/null | tail -n 60
    fi
  done <"$share/results"
  # A PC stopped in the middle of a check (a hang, the time limit) leaves no verdict for it.
  if [[ $status -ne 0 ]] && ! grep -q '^FAIL' "$share/results"; then
    failed=$((failed + 1))
    echo "FAIL $model: the PC ended before all checks had run (processor $cpu):"
    cat "$share/run-pc.out"
  fi
  [[ -f $share/codes ]] && codes+=("$(cat "$share/codes")")
  echo "     $model: $elapsed s in all, of which the checks $checks s (PC exit $status)"
done
echo "Codes from the reference (cpuid -r and md5sum in the PC), which the programs matched where PASS:"
printf '     %s\n' "${codes[@]}"
echo "test PC: $((SECONDS - started)) s"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
