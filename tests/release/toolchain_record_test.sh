#!/usr/bin/env bash
# A build left from before a toolchain change (an install step that upgraded the C library) is
# built anew rather than compared or packed as it is; an unchanged toolchain costs nothing.
# The change is faked by editing the folder's record; a small CMake project stands for ours.
# Usage: toolchain_record_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
record=$source_dir/scripts/toolchain-record
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/src"
printf 'cmake_minimum_required(VERSION 3.25)\nproject(p CXX)\nadd_executable(p p.cpp)\n' >"$tmp/src/CMakeLists.txt"
printf 'int main() { return 0; }\n' >"$tmp/src/p.cpp"
build=$tmp/build
cmake -S "$tmp/src" -B "$build" -DSETTING_OF_THE_USER=kept >/dev/null 2>&1
"$record" "$build" >"$tmp/out"
cmake --build "$build" >/dev/null
[[ -s $build/toolchain.txt ]] || fail "no record written"
grep -q '/crt1.o ' "$build/toolchain.txt" || fail "the record lacks the C library's start file: $(cat "$build/toolchain.txt")"

# Unchanged: nothing is said and the program stays.
"$record" "$build" >"$tmp/out"
[[ ! -s $tmp/out && -x $build/p ]] || fail "an unchanged toolchain cleaned the build: $(cat "$tmp/out")"

# The C library's start file of another version: the build is cleaned, the settings stay, and
# the message names what changed.
sed -i 's|\(/crt1\.o [0-9]*\) [0-9]*$|\1 1|' "$build/toolchain.txt"
"$record" "$build" >"$tmp/out"
[[ ! -e $build/p ]] || fail "the build made with the older toolchain was kept"
grep -q 'built with another toolchain (changed since: crt1.o); building it anew' "$tmp/out" ||
  fail "the message does not name the change: $(cat "$tmp/out")"
grep -q '^SETTING_OF_THE_USER:UNINITIALIZED=kept$' "$build/CMakeCache.txt" || fail "the build's settings were lost"
cmake --build "$build" >/dev/null && [[ -x $build/p ]] || fail "the build is not made anew"
"$record" "$build" >"$tmp/out"
[[ ! -s $tmp/out ]] || fail "the new record does not hold: $(cat "$tmp/out")"

# A folder never configured is an error that says so.
if "$record" "$tmp/nothing" 2>"$tmp/err"; then fail "an unconfigured folder was accepted"; fi
grep -q 'is not configured' "$tmp/err" || fail "unclear message: $(cat "$tmp/err")"

# Every build folder the Makefile configures is checked before it is built.
plan=$(make -C "$source_dir" --no-print-directory --dry-run --always-make \
         build build-tests build-win32 test-asan fuzz-build screenshots 2>/dev/null | grep -E 'cmake --preset')
while read -r preset; do
  grep -q "cmake --preset $preset .*&& scripts/toolchain-record build/$preset" <<<"$plan" ||
    fail "make configures build/$preset without checking its toolchain"
done < <(grep -oE 'cmake --preset [a-z0-9-]+' <<<"$plan" | awk '{print $3}' | sort -u)
echo "toolchain record: a build from an older toolchain is built anew, an unchanged one kept"
