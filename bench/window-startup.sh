#!/usr/bin/env bash
# Start-up of the window program against the toolkit's floor (a bare Qt window), on a virtual
# X server of its own: exec -> window mapped (the code is in the edit box before the window is
# shown), and peak RSS. Runs alternate between the two programs; medians are reported.
# Usage: bench/window-startup.sh [BUILD-DIR] [RUNS]     (default build/linux, 30 runs)
set -euo pipefail
build=${1:-build/linux}
runs=${2:-30}
title='股票行情接口取认证特征码'
probe=$build/startup-probe
for f in "$probe" "$build/authcode" "$build/qt-floor"; do
    [[ -x $f ]] || { echo "missing $f: run make build first" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/install-deps" >&2; exit 1; }

work=$(mktemp -d /tmp/authcode-bench-XXXXXX)
xvfb=""
cleanup() { [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

measure() {  # program log
    local out
    out=$("$probe" "$title" "$1" 2>/dev/null) || { echo "the probe failed on $1" >&2; exit 1; }
    echo "$out" >>"$2"
}
# One unmeasured start of each, so both meet warm caches.
measure "$build/authcode" /dev/null
measure "$build/qt-floor" /dev/null
for _ in $(seq "$runs"); do
    measure "$build/authcode" "$work/app"
    measure "$build/qt-floor" "$work/floor"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
app_ms=$(cut -d' ' -f1 "$work/app" | median);    floor_ms=$(cut -d' ' -f1 "$work/floor" | median)
app_kb=$(cut -d' ' -f2 "$work/app" | median);    floor_kb=$(cut -d' ' -f2 "$work/floor" | median)
bad=$(awk '$3 != 0' "$work/app" | wc -l)
[[ $bad -eq 0 ]] || echo "warning: $bad runs of authcode did not end with status 0" >&2

printf '%-22s %12s %12s %8s\n' "window start-up" authcode "qt floor" ratio
printf '%-22s %12.1f %12.1f %8.3f\n' "exec -> mapped (ms)" "$app_ms" "$floor_ms" "$(echo "$app_ms / $floor_ms" | bc -l)"
printf '%-22s %12d %12d %8.3f\n' "peak RSS (KiB)" "$app_kb" "$floor_kb" "$(echo "$app_kb / $floor_kb" | bc -l)"
echo "medians of $runs interleaved runs each, Xvfb 1920x1080x24"
