#!/usr/bin/env bash
# Builds the release files (the two Linux programs, the four .deb packages, both Windows programs, the two zips)
# from this source tree in another folder and fails, naming the file, when any differs.
#
# Usage: reproducible.sh SOURCE_DIR          build twice, in two new folders of different depth,
#                                             at different times and umasks, and compare
#        reproducible.sh --quick SOURCE_DIR  build once in a new folder and compare with the
#                                             files in SOURCE_DIR/build (make package package-win32)
#
# The sources built are those of SOURCE_DIR as they are, tracked changes and new files included,
# taken as a commit dated like HEAD (so SOURCE_DATE_EPOCH is HEAD's time throughout); on a clean
# checkout that is HEAD itself. Everything made here is removed at the end.
set -euo pipefail
quick=no
if [[ ${1:-} == --quick ]]; then quick=yes; shift; fi
[[ $# -eq 1 ]] || { echo "usage: $0 [--quick] SOURCE_DIR" >&2; exit 2; }
source_dir=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A commit of the working tree, made with an index of its own: the user's index, branch and
# files stay as they are.
epoch=$(git -C "$source_dir" log -1 --format=%ct) || fail "$source_dir is no git checkout"
GIT_INDEX_FILE=$tmp/index git -C "$source_dir" read-tree HEAD
GIT_INDEX_FILE=$tmp/index git -C "$source_dir" add -A
tree=$(GIT_INDEX_FILE=$tmp/index git -C "$source_dir" write-tree)
if [[ $tree == $(git -C "$source_dir" rev-parse 'HEAD^{tree}') ]]; then
  commit=$(git -C "$source_dir" rev-parse HEAD)
else
  # A name of its own, so that a machine without a git identity (CI) can make it too.
  commit=$(GIT_AUTHOR_DATE="@$epoch +0000" GIT_COMMITTER_DATE="@$epoch +0000" \
           GIT_AUTHOR_NAME=reproducible GIT_AUTHOR_EMAIL=reproducible@localhost \
           GIT_COMMITTER_NAME=reproducible GIT_COMMITTER_EMAIL=reproducible@localhost \
           git -C "$source_dir" commit-tree "$tree" -p HEAD -m "Working tree for the reproducibility check")
  echo "Building the working tree (HEAD with its changes, as $commit)."
fi

# The release files of a source folder, by their place in it; the names of the .debs and the zips
# (the programs', and the library's when it is packed) come from the SHA256SUMS beside them.
release_files() {
  local dir=$1 debs zips
  debs=$(awk '/\.deb$/ {print "build/linux/" $2}' "$dir/build/linux/SHA256SUMS" 2>/dev/null) ||
    fail "no build/linux/SHA256SUMS in $dir: make package did not run"
  zips=$(awk '/\.zip$/ {print "build/win32/" $2}' "$dir/build/win32/SHA256SUMS" 2>/dev/null) ||
    fail "no build/win32/SHA256SUMS in $dir: make package-win32 did not run"
  printf '%s\n' build/linux/authcode build/linux/authcode-cli $debs \
    build/win32/authcode.exe build/win32/authcode-cli.exe $zips
}

# A clone of the commit in folder $1, packed with the umask $2, as a user would: make.
build_in() {
  local dir=$1 mask=$2
  mkdir -p "$(dirname "$dir")"
  git clone --quiet --shared --no-checkout "$source_dir" "$dir"
  git -C "$dir" -c advice.detachedHead=false checkout --quiet --detach "$commit"
  echo "Building in $dir (umask $mask) ..."
  (umask "$mask" && make -C "$dir" --no-print-directory package package-win32 \
     CONFIGURE_ARGS="-DAUTHCODE_BUILD_TESTS=OFF -DAUTHCODE_BUILD_BENCH=OFF") \
    >"$tmp/build-$(basename "$(dirname "$dir")").log" 2>&1 ||
    fail "the build in $dir failed: $(tail -n 20 "$tmp/build-$(basename "$(dirname "$dir")").log")"
}

if [[ $quick == yes ]]; then
  first=$source_dir
  second=$tmp/second/a-deeper/folder/authcode
  build_in "$second" 0002
else
  first=$tmp/first/authcode
  second=$tmp/second/a-deeper/folder/authcode
  build_in "$first" 0022
  build_in "$second" 0002
fi

listed=$(release_files "$first") || exit 1
mapfile -t files <<<"$listed"
# The two Linux programs, the four packages, the two Windows programs and the two zips (the
# programs', and the library's with both DLLs and the wheel).
[[ ${#files[@]} -eq 10 ]] || fail "expected ten release files in $first, found: ${files[*]}"
differ=()
for f in "${files[@]}"; do
  [[ -f $first/$f ]] || fail "$first/$f was not built"
  [[ -f $second/$f ]] || fail "$second/$f was not built"
  a=$(sha256sum <"$first/$f" | cut -d' ' -f1)
  b=$(sha256sum <"$second/$f" | cut -d' ' -f1)
  if [[ $a == "$b" ]]; then
    echo "same     $a  $f"
  else
    echo "DIFFERS  $a  $f (in $first)"
    echo "         $b  $f (in $second)"
    echo "         $(cmp "$first/$f" "$second/$f" 2>&1 | head -n 1)"
    differ+=("$f")
  fi
done
(cd "$second/build/linux" && sha256sum --quiet -c SHA256SUMS) || fail "build/linux/SHA256SUMS does not check"
(cd "$second/build/win32" && sha256sum --quiet -c SHA256SUMS) || fail "build/win32/SHA256SUMS does not check"
if [[ ${#differ[@]} -gt 0 ]]; then
  # Both builds record their toolchain (scripts/toolchain-record): say whether it can explain
  # the difference, or whether the sources or the build steps must.
  for preset in linux win32; do
    if ! cmp -s "$first/build/$preset/toolchain.txt" "$second/build/$preset/toolchain.txt"; then
      echo "build/$preset of the two was made with different toolchains:"
      diff "$first/build/$preset/toolchain.txt" "$second/build/$preset/toolchain.txt" | sed 's/^/         /' || true
    else
      echo "build/$preset of the two was made with the same toolchain: the difference comes from" \
           "the sources or the build steps."
    fi
  done
  fail "not reproducible: ${differ[*]}"
fi
echo "reproducible: the ${#files[@]} release files are the same from $first and $second"
