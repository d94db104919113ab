#!/usr/bin/env bash
# The library's Windows download as a MinGW user meets it: unpacked, the library page's C++ program
# is built by CMake with find_package(authcode) for both processors and its C program with
# pkg-config for x86-64; the programs print the code of the Linux build under Wine (the 32-bit
# one where Wine runs 32-bit programs; elsewhere it is built only, and the output says so).
# Usage: sdk_test.sh SDK_ZIP LINUX_CLI
set -euo pipefail
sdk_zip=$(readlink -f "$1") linux_cli=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cmake pkg-config x86_64-w64-mingw32-gcc-posix i686-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps win32"
done
[[ -f $sdk_zip ]] || fail "$1 is missing: run make package-win32"
want=$("$linux_cli") || fail "the Linux build's authcode-cli failed"
tmp=$(mktemp -d)
export WINEPREFIX=$tmp/wineprefix
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$tmp"' EXIT
sdk=$tmp/sdk
python3 -m zipfile -e "$sdk_zip" "$sdk"
python3 "$here/../lib/doc_snippets.py" "$here/../../docs/library.md" "$tmp/src" example.c example.cpp CMakeLists.txt

# Runs a Windows program with the DLL of its bitness beside it; prints its output.
run_beside() {
  local exe=$1 arch=$2
  cp "$sdk/$arch/authcode.dll" "$(dirname "$exe")/"
  "$here/wine-run" "$exe" | tr -d '\r'
}
runs_32_bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }

#    processor  compiler prefix
for row in "x64 x86_64-w64-mingw32" "x86 i686-w64-mingw32"; do
  read -r arch triplet <<<"$row"
  build=$tmp/cmake-$arch
  cmake -S "$tmp/src" -B "$build" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER="$triplet-g++-posix" \
    -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_PREFIX_PATH="$sdk" >"$tmp/cmake.log" 2>&1 &&
    cmake --build "$build" >>"$tmp/cmake.log" 2>&1 ||
    fail "find_package(authcode) with MinGW for $arch: $(tail -n 20 "$tmp/cmake.log")"
  grep -q "authcode_DIR:PATH=$sdk/cmake" "$build/CMakeCache.txt" || fail "$arch: CMake found another authcode package"
  if [[ $arch == x86 ]] && ! runs_32_bit; then
    echo "sdk: the x86 program is built with find_package, not run: this kernel runs no 32-bit Wine"
    continue
  fi
  got=$(run_beside "$build/example.exe" "$arch") || fail "$arch: the CMake-built program failed under Wine"
  [[ $got == "$want" ]] || fail "$arch: the CMake-built program printed '$got', not $want"
done

flags=$(PKG_CONFIG_PATH=$sdk/x64/pkgconfig pkg-config --cflags --libs authcode) ||
  fail "pkg-config does not find authcode in the SDK"
mkdir "$tmp/pc"
# shellcheck disable=SC2086
x86_64-w64-mingw32-gcc-posix -std=c89 -pedantic-errors -Wall -Werror "$tmp/src/example.c" $flags \
  -o "$tmp/pc/example.exe" || fail "the C program does not build with the SDK's pkg-config: $flags"
got=$(run_beside "$tmp/pc/example.exe" x64) || fail "the pkg-config-built program failed under Wine"
[[ $got == "$want" ]] || fail "the pkg-config-built program printed '$got', not $want"
echo "sdk: find_package(authcode) and pkg-config with MinGW: the code $want"
