#!/usr/bin/env bash
# Clicks both buttons of the real window for SOAK_SECONDS (default 600) on a virtual X server
# and samples the program's resident memory every ten seconds. The footprint must stay flat:
# the median of the last minute may exceed that of the first by no more than SOAK_SLACK_KB.
# Usage: bench/soak-window.sh [BUILD-DIR]
set -euo pipefail
build=${1:-build/linux}
app=$build/authcode
seconds=${SOAK_SECONDS:-600}
slack_kb=${SOAK_SLACK_KB:-1024}
source "$(dirname "$0")/../tests/e2e/qt-window-harness.sh"

"$app" 2>"$work/app.log" &
pid=$!
started+=("$pid")
window_of "$pid" "$work/app.log" >/dev/null

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
samples=()
clicks=0
end=$((SECONDS + seconds))
next_sample=$SECONDS
while ((SECONDS < end)); do
    if ((SECONDS >= next_sample)); then
        samples+=("$(rss_kb)")
        printf '%5ds  %6d KB  %6d clicks\n' $((seconds - end + SECONDS)) "${samples[-1]}" "$clicks"
        next_sample=$((next_sample + 10))
    fi
    xdotool mousemove $((left + copy_button_x)) $((top + copy_button_y)) click 1 \
        mousemove $((left + open_button_x)) $((top + open_button_y)) click 1
    clicks=$((clicks + 2))
    # The opener's log grows by a line per request; keep it from filling the disk.
    ((clicks % 2000 == 0)) && : >"$work/opened.log"
done
kill -0 "$pid" 2>/dev/null || fail "the window program ended during the soak: $(cat "$work/app.log")"
[[ $(zombies_of "$pid") -eq 0 ]] || fail "zombie children after the soak"

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
n=${#samples[@]}
window=$((n < 6 ? (n + 1) / 2 : 6))
first=$(median "${samples[@]:0:window}")
last=$(median "${samples[@]:n-window}")
echo "clicks: $clicks in ${seconds}s; resident memory: first minute ${first} KB," \
     "last minute ${last} KB, growth $((last - first)) KB (allowed ${slack_kb} KB)"
((last - first <= slack_kb)) || fail "the footprint grew by $((last - first)) KB"
echo "soak: footprint flat"
