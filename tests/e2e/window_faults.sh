#!/usr/bin/env bash
# The window program when its surroundings misbehave: a digest service that fails at each
# step, web openers that are missing, fail or never end, a hundred rapid clicks, and eight
# copies started together. Nothing may crash, hang the window, lose a request or leave a
# process behind.
# Usage: window_faults.sh AUTHCODE AUTHCODE-CLI SEND-DELETE-WINDOW ADDRESS STEP-FAILING-LIBCRYPTO-DIR
set -euo pipefail
app=$1 cli=$2 send_delete=$3 address=$4 failing_libcrypto=$5
source "$(dirname "$0")/qt-window-harness.sh"
# The opener that never ends is not the program's to end; the test ends it.
end_more() { [[ -s $work/hanging.pid ]] && kill "$(cat "$work/hanging.pid")" 2>/dev/null; }
code=$("$cli")

# Starts a copy with the given environment changes; sets pid and wid.
start_app() {
    local log=$work/app-$RANDOM.log
    env "$@" "$app" 2>"$log" &
    pid=$!
    started+=("$pid")
    wid=$(window_of "$pid" "$log")
}
close_app() {
    "$send_delete" "$wid"
    local status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "$1: the program ended with $status after its window was closed"
}

# The digest service failing at each step, after it passed its check at binding (its first
# digest): "-" stands in the box, and both buttons copy it.
for step in new digestbyname init update final; do
    start_app AUTHCODE_FAKE_CRYPTO_FAIL=$step AUTHCODE_FAKE_CRYPTO_FAIL_FROM=2 LD_LIBRARY_PATH="$failing_libcrypto"
    put_sentinel
    click_and_expect copy_button "-" "digest failing at $step, 复制认证码"
    put_sentinel
    click_and_expect open_button "-" "digest failing at $step, 前往认证"
    close_app "digest failing at $step"
done

# No opener at all: no xdg-open on PATH and no desktop default for HTML. The click still copies,
# and the window goes on answering.
mkdir "$work/nothing" "$work/xdg-empty"
start_app PATH="$work/nothing" XDG_DATA_HOME="$work/xdg-empty" XDG_DATA_DIRS="$work/xdg-empty" \
    XDG_CONFIG_HOME="$work/xdg-empty" XDG_CONFIG_DIRS="$work/xdg-empty"
put_sentinel
click_and_expect open_button "$code" "no opener, 前往认证"
put_sentinel
click_and_expect copy_button "$code" "no opener, then 复制认证码"
close_app "no opener"

# Openers that fail, and one that never ends: the window is usable again after the bound, and
# the opener that never ends is neither killed by the program nor left as a zombie.
for kind in failing hanging; do
    mkdir "$work/$kind"
    # The one that never ends leaves its process id, so that the test can end it afterwards.
    if [[ $kind == failing ]]; then body='exit 4'
    else body="echo \$\$ > $work/hanging.pid; exec sleep 1000 </dev/null >/dev/null 2>&1"; fi
    printf '#!/bin/sh\necho "$1" >> %s/%s.log\n%s\n' "$work" "$kind" "$body" >"$work/$kind/xdg-open"
    chmod +x "$work/$kind/xdg-open"
    start_app PATH="$work/$kind:$PATH" XDG_DATA_HOME="$work/xdg-empty" \
        XDG_DATA_DIRS="$work/xdg-empty" XDG_CONFIG_HOME="$work/xdg-empty" XDG_CONFIG_DIRS="$work/xdg-empty"
    put_sentinel
    click_and_expect open_button "$code" "$kind opener, 前往认证"
    put_sentinel
    # The copy click lands after the opener's bound at the latest: the window answers again.
    click_and_expect copy_button "$code" "$kind opener, the window after the bound"
    [[ $(wc -l <"$work/$kind.log") -eq 1 ]] || fail "$kind opener: not asked exactly once"
    [[ $(zombies_of "$pid") -eq 0 ]] || fail "$kind opener: zombie children"
    close_app "$kind opener"
done
kill "$(cat "$work/hanging.pid")" 2>/dev/null || fail "the opener that never ends was not running any more"

# A hundred rapid clicks on 前往认证: a hundred requests, no zombie, no opener left running.
start_app
: >"$work/opened.log"
xdotool mousemove $((left + open_button_x)) $((top + open_button_y))
xdotool click --repeat 100 --delay 15 1
# Each click copies before it asks, so once the hundredth request is in, no queued click can
# take the clipboard from the settling click.
for _ in $(seq 200); do [[ $(requests) -ge 100 ]] && break; sleep 0.05; done
settle "$pid" "$code"
[[ $(requests) -eq 100 ]] || fail "100 clicks on 前往认证 gave $(requests) requests"
[[ $(grep -cvx "1|$address" "$work/opened.log" || true) -eq 0 ]] || fail "a request with the wrong address"
[[ $(zombies_of "$pid") -eq 0 ]] || fail "zombie children after 100 clicks"
[[ -z $(ps -o pid= --ppid "$pid" || true) ]] || fail "children still running after 100 clicks"
close_app "100 clicks"

# Eight copies started together all show the same code. They stand on top of each other, so
# each is raised before its copy button is clicked.
pids=() wids=()
for i in 1 2 3 4 5 6 7 8; do "$app" 2>"$work/copy$i.log" & pids+=($!); started+=($!); done
for i in 0 1 2 3 4 5 6 7; do wids+=("$(window_of "${pids[$i]}" "$work/copy$((i + 1)).log")"); done
for i in 0 1 2 3 4 5 6 7; do
    xdotool windowraise "${wids[$i]}"
    put_sentinel
    click_and_expect copy_button "$code" "copy $((i + 1)) of 8"
done
for i in 0 1 2 3 4 5 6 7; do
    pid=${pids[$i]} wid=${wids[$i]}
    close_app "copy $((i + 1)) of 8"
done
echo "window faults: all checks passed"
