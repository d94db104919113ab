#!/usr/bin/env bash
# Start-up of authcode.exe under Wine against the Windows window's floor (bench/floors: a bare
# Win32 window with the same title, size, fonts and captions, hashing once through CryptoAPI),
# both the x86-64 build, on a virtual X server of their own: exec -> window mapped, and peak
# RSS. The runs alternate between the two; medians are reported, and the time is held to its
# goal (<= 1.05). One Wine server stays up for all runs, so that neither pays for its start.
# Usage: bench/wine-window-startup.sh [WIN64-BUILD-DIR] [LINUX-BUILD-DIR] [RUNS]
#        (default build/win32-x64, build/linux, 15 runs)
set -euo pipefail
win=$(readlink -f "${1:-build/win32-x64}")
linux=${2:-build/linux}
runs=${3:-15}
here=$(dirname "$(readlink -f "$0")")
probe=$linux/startup-probe
for f in "$probe" "$win/authcode.exe" "$win/bench/window-floor.exe"; do
    [[ -e $f ]] || { echo "missing $f: run make bench-wine-window" >&2; exit 1; }
done
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[[ -x $wine ]] || { echo "Wine is missing ($wine): run scripts/install-deps win32" >&2; exit 1; }

source "$here/../scripts/window-harness"
session_begin bench-wine-window
session_display 1920x1080
use_wine_prefix
export WINELOADER=$wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot -i >/dev/null 2>&1 || fail "could not make the Wine prefix $WINEPREFIX"
wineserver -w
"$here/../tests/win32/wine-fonts" "$win/authcode.exe" || fail "could not set up the Chinese fonts"
wineserver -p

measure() {  # program log
    local out
    out=$("$probe" "$wine" "$1" 2>/dev/null) || fail "the probe failed on $1"
    echo "$out" >>"$2"
}
# One unmeasured start of each, so both meet warm caches.
measure "$win/authcode.exe" /dev/null
measure "$win/bench/window-floor.exe" /dev/null
for _ in $(seq "$runs"); do
    measure "$win/authcode.exe" "$work/app"
    measure "$win/bench/window-floor.exe" "$work/floor"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { cut -d' ' -f"$2" "$work/$1" | median; }
bad=$(awk '$3 != 0' "$work/app" | wc -l)
[[ $bad -eq 0 ]] || echo "warning: $bad runs of authcode.exe did not end with status 0" >&2

row() {  # label field format [goal]
    local a f ratio verdict=
    a=$(column app "$2"); f=$(column floor "$2")
    ratio=$(echo "$a / $f" | bc -l)
    if [[ -n ${4:-} ]]; then
        verdict="<= $4 $(if (($(echo "$ratio <= $4" | bc -l))); then echo ok; else echo MISSED; fi)"
    fi
    printf "%-20s $3 $3 %7.3f  %s\n" "$1" "$f" "$a" "$ratio" "$verdict"
}
printf '%-20s %10s %12s %7s  %s\n' "Wine, x86-64" floor authcode.exe ratio goal
row "exec->mapped (ms)" 1 '%10.1f' 1.05
row "peak RSS (KiB)" 2 '%10.0f'
row "processor (ms)" 4 '%10.1f'
echo "medians of $runs interleaved runs each, Xvfb 1920x1080x24"
