#!/usr/bin/env bash
# The library's Debian packages as a user meets them: libauthcode1, libauthcode-dev and
# python3-authcode install together with the program's package; unpacked, the library page's
# C program (the installed header and pkg-config only), its C++ program (pkg-config, and CMake's
# find_package) and its Python example print the code of authcode-cli and of the reference.
# Usage: deb_test.sh PACKAGES_DIR BUILD_DIR
set -euo pipefail
out=$1 build=$2
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in apt-get dpkg-deb pkg-config cc c++ cmake python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps"
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for package in libauthcode1 libauthcode-dev python3-authcode; do
  [[ -f $(echo "$out/${package}"_*.deb) ]] || fail "no $package package among $(ls "$out")"
done
# Their dependencies resolve, on each other and on the system's, when installed together.
apt-get install -s --no-install-recommends "$out"/*.deb >"$tmp/apt.log" 2>&1 ||
  fail "the packages do not install together: $(tail -n 20 "$tmp/apt.log")"

root=$tmp/root
for deb in "$out"/*.deb; do dpkg-deb -x "$deb" "$root"; done
libdir=$(dirname "$(find "$root/usr/lib" -name libauthcode.so.1 -path '*-linux-gnu/*')")
[[ -d $libdir ]] || fail "no libauthcode.so.1 in the multiarch folder"
python3 "$here/exports_test.py" "$libdir/libauthcode.so.1" "$root/usr/include/authcode.h" >/dev/null ||
  fail "the packaged library exports other symbols than the header's functions"

want=$("$build/authcode-cli")
reference=$("$here/../reference-code" | cut -d' ' -f3)
[[ $want == "$reference" ]] || fail "the tool's code $want is not the reference's $reference"
python3 "$here/doc_snippets.py" "$here/../../docs/library.md" "$tmp/src" example.c example.cpp CMakeLists.txt example.py
export PKG_CONFIG_PATH=$libdir/pkgconfig LD_LIBRARY_PATH=$libdir
flags=$(pkg-config --cflags --libs authcode) || fail "pkg-config does not find authcode"
[[ $flags == *"-I$root/usr/"* ]] || fail "pkg-config points elsewhere than the installed header: $flags"
cd "$tmp/src"
# shellcheck disable=SC2086
cc -std=c89 -pedantic-errors -Wall -Werror example.c $flags -o example-c || fail "the library page's C program does not build"
[[ $(./example-c) == "$want" ]] || fail "the library page's C program printed $(./example-c), not $want"
# shellcheck disable=SC2086
c++ example.cpp $flags -o example-cpp || fail "the library page's C++ program does not build with pkg-config"
[[ $(./example-cpp) == "$want" ]] || fail "the library page's C++ program printed $(./example-cpp), not $want"
cmake -S . -B cmake-build -DCMAKE_PREFIX_PATH="$root/usr" >"$tmp/cmake.log" 2>&1 &&
  cmake --build cmake-build >>"$tmp/cmake.log" 2>&1 ||
  fail "the library page's CMake project does not build: $(tail -n 20 "$tmp/cmake.log")"
[[ $(cmake-build/example) == "$want" ]] || fail "the library page's CMake program printed $(cmake-build/example)"
# The module finds the library through the link in its folder, not through LD_LIBRARY_PATH.
printed=$(env -u LD_LIBRARY_PATH PYTHONPATH="$root/usr/lib/python3/dist-packages" python3 example.py) ||
  fail "the library page's Python example fails with the packaged module"
[[ ${printed%%$'\n'*} == "$want" ]] || fail "the library page's Python example printed $printed, not $want"
echo "library packages: all checks passed"
