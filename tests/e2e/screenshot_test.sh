#!/usr/bin/env bash
# Runs one half of scripts/screenshots into a temporary folder and checks the picture: a PNG of
# the window's size, and not a blank one.
# Usage: screenshot_test.sh linux|windows PROGRAM MIN_WIDTH MAX_WIDTH MIN_HEIGHT MAX_HEIGHT
set -euo pipefail
half=$1 program=$2 min_w=$3 max_w=$4 min_h=$5 max_h=$6
source_dir=$(dirname "$(dirname "$(dirname "$(readlink -f "$0")")")")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/authcode-screenshot-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$source_dir/scripts/screenshots" --only "$half" --out "$work" "--$half" "$program" ||
  fail "scripts/screenshots --only $half failed"
png=$work/window-$half.png
[[ -f $png ]] || fail "no $png"
[[ $(ls "$work") == "window-$half.png" ]] || fail "the script wrote more than the picture: $(ls "$work")"
[[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$png is no PNG"
# Width and height are the first fields of the IHDR chunk, big-endian, from byte 16.
width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
(( width >= min_w && width <= max_w && height >= min_h && height <= max_h )) ||
  fail "the picture is ${width}x${height}, not within ${min_w}-${max_w} x ${min_h}-${max_h}"
# A window that never painted comes out in one colour.
colours=$(convert "$png" -format '%k' info:)
(( colours > 4 )) || fail "the picture has $colours colours: the window was not drawn"
exit 0
