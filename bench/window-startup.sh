#!/usr/bin/env bash
# Start-up of the window program against the toolkit's floor (a bare Qt window), on a virtual
# X server of its own: exec -> window mapped (the code is in the edit box before the window is
# shown), and peak RSS. Runs alternate between the programs; medians are reported.
# Two floors: qt-floor, a bare titled window; qt-floor-text, the same with one Chinese label,
# which adds what any Qt program drawing such text pays (font database, a CJK face).
# Usage: bench/window-startup.sh [BUILD-DIR] [RUNS]     (default build/linux, 30 runs)
set -euo pipefail
build=${1:-build/linux}
runs=${2:-30}
probe=$build/startup-probe
for f in "$probe" "$build/authcode" "$build/qt-floor" "$build/qt-floor-text"; do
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
measure "$build/qt-floor-text" /dev/null
for _ in $(seq "$runs"); do
    measure "$build/authcode" "$work/app"
    measure "$build/qt-floor" "$work/floor"
    measure "$build/qt-floor-text" "$work/text"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { cut -d' ' -f"$2" "$work/$1" | median; }
bad=$(awk '$3 != 0' "$work/app" | wc -l)
[[ $bad -eq 0 ]] || echo "warning: $bad runs of authcode did not end with status 0" >&2

row() {  # label field format
    local a f t
    a=$(column app "$2"); f=$(column floor "$2"); t=$(column text "$2")
    printf "%-20s $3 $3 $3 %7.3f %7.3f\n" "$1" "$a" "$f" "$t" \
        "$(echo "$a / $f" | bc -l)" "$(echo "$a / $t" | bc -l)"
}
printf '%-20s %10s %10s %10s %7s %7s\n' "" authcode qt-floor floor+text "/floor" "/text"
row "exec->mapped (ms)" 1 '%10.1f'
row "peak RSS (KiB)" 2 '%10.0f'
echo "medians of $runs interleaved runs each, Xvfb 1920x1080x24"
