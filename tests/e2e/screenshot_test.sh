#!/usr/bin/env bash
# Runs one half of scripts/screenshots into a temporary folder and checks the picture: a PNG of
# the window's outer size (the form's, from WINDOW-FACTS), and not a blank one.
# Usage: screenshot_test.sh linux|windows PROGRAM WINDOW-FACTS
set -euo pipefail
half=$1 program=$2 facts=$3
source_dir=$(dirname "$(dirname "$(dirname "$(readlink -f "$0")")")")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/authcode-screenshot-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

window_facts=$("$facts" 1366x768) || fail "$facts printed no facts: run make window-facts"
eval "$window_facts"
"$source_dir/scripts/screenshots" --only "$half" --out "$work" "--$half" "$program" --facts "$facts" ||
  fail "scripts/screenshots --only $half failed"
png=$work/window-$half.png
[[ -f $png ]] || fail "no $png"
[[ $(ls "$work") == "window-$half.png" ]] || fail "the script wrote more than the picture: $(ls "$work")"
[[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$png is no PNG"
# Width and height are the first fields of the IHDR chunk, big-endian, from byte 16.
width=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
height=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
(( width == window_width && height == window_height )) ||
  fail "the picture is ${width}x${height}, not ${window_width}x$window_height"
# A window that never painted comes out in one colour.
colours=$(convert "$png" -format '%k' info:)
(( colours > 4 )) || fail "the picture has $colours colours: the window was not drawn"
exit 0
