#!/usr/bin/env bash
# Start-up of the window program against the toolkit's floor (a bare Qt window), on a virtual
# X server of its own: exec -> window mapped (the code is in the edit box before the window is
# shown), and peak RSS. Runs alternate between the programs; medians are reported.
# The floor, qt-window-floor, is a bare Qt window with the form's title, size, fonts and
# captions and the code made by the code's floor (bench/floors); the window is held to it
# (time <= 1.02, memory <= 1.05). qt-floor, a bare titled window, is shown for information.
# Usage: bench/window-startup.sh [BUILD-DIR] [RUNS]     (default build/linux, 30 runs)
set -euo pipefail
build=${1:-build/linux}
runs=${2:-30}
probe=$build/startup-probe
for f in "$probe" "$build/authcode" "$build/qt-floor" "$build/qt-window-floor"; do
    [[ -x $f ]] || { echo "missing $f: run make build-tests first" >&2; exit 1; }
done

source "$(dirname "$0")/../scripts/window-harness"
session_begin bench-window
session_display 1920x1080
qt_on_display

measure() {  # program log
    local out
    out=$("$probe" "$1" 2>/dev/null) || fail "the probe failed on $1"
    echo "$out" >>"$2"
}
# One unmeasured start of each, so both meet warm caches.
measure "$build/authcode" /dev/null
measure "$build/qt-floor" /dev/null
measure "$build/qt-window-floor" /dev/null
for _ in $(seq "$runs"); do
    measure "$build/authcode" "$work/app"
    measure "$build/qt-window-floor" "$work/floor"
    measure "$build/qt-floor" "$work/bare"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { cut -d' ' -f"$2" "$work/$1" | median; }
bad=$(awk '$3 != 0' "$work/app" | wc -l)
[[ $bad -eq 0 ]] || echo "warning: $bad runs of authcode did not end with status 0" >&2

row() {  # label field format goal
    local a f b ratio
    a=$(column app "$2"); f=$(column floor "$2"); b=$(column bare "$2")
    ratio=$(echo "$a / $f" | bc -l)
    printf "%-20s $3 $3 %7.3f  <= %-4s %-6s $3\n" "$1" "$f" "$a" "$ratio" "$4" \
        "$(if (($(echo "$ratio <= $4" | bc -l))); then echo ok; else echo MISSED; fi)" "$b"
}
printf '%-20s %10s %10s %7s  %-13s %10s\n' "" floor authcode ratio goal "bare Qt"
row "exec->mapped (ms)" 1 '%10.1f' 1.02
row "peak RSS (KiB)" 2 '%10.0f' 1.05
row "processor (ms)" 4 '%10.1f' 1.02
echo "medians of $runs interleaved runs each, Xvfb 1920x1080x24"
