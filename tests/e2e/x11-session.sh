# Sourced by the window tests: a work folder and a virtual X server of the test's own, a
# stand-in web opener, and the helpers that find the window, click it and read the clipboard.
# Every process put in started=() is ended on exit, and the work folder removed; a caller
# that starts processes of another kind defines end_more() to end them.
title='股票行情接口取认证特征码'

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb-session"
work=$(mktemp -d /tmp/authcode-window-XXXXXX)
started=()
cleanup() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    if declare -F end_more >/dev/null; then end_more || true; fi
    xvfb_stop
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for tool in xdotool xclip xwininfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps"
done

xvfb_start 1920x1080 || fail "no X display for the window"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The web opener stand-in: one line per request, "argument count|first argument".
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<STANDIN
#!/bin/sh
printf '%s|%s\n' "\$#" "\$1" >> '$work/opened.log'
exit 0
STANDIN
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
touch "$work/opened.log"

# The mapped window of the copy with process id pid.
window_of() {
    local pid=$1 log=$2 wid=""
    for _ in $(seq 200); do
        wid=$(xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null | head -n 1) || true
        [[ -n $wid ]] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended at start-up: $(cat "$log")"
        sleep 0.05
    done
    [[ -n $wid ]] || fail "no window titled $title appeared"
    echo "$wid"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
put_sentinel() {
    printf 'sentinel' | xclip -i -selection clipboard
    # xclip returns before the child it leaves behind has taken the clipboard.
    for _ in $(seq 100); do [[ $(clipboard) == sentinel ]] && return 0; sleep 0.05; done
    fail "could not prepare the clipboard"
}
# Clicks at a point of the window's client area, then waits for the clipboard to hold want.
click_and_expect() {
    local x=$1 y=$2 want=$3 what=$4
    # No --sync: it waits forever when the pointer is already there. The server keeps the order
    # of the motion and the click anyway.
    xdotool mousemove $((832 + x)) $((466 + y)) click 1
    for _ in $(seq 100); do [[ $(clipboard) == "$want" ]] && return 0; sleep 0.05; done
    fail "$what: clipboard holds '$(clipboard)', expected '$want'"
}
requests() { wc -l <"$work/opened.log"; }
zombies_of() { ps -o stat= --ppid "$1" | grep -c '^Z' || true; }
# Children of pid that are still running (an ended one has written all it will).
running_children_of() { ps -o stat= --ppid "$1" | grep -vc '^Z' || true; }
# Waits until the copy with process id pid has handled every click sent so far and every
# process those clicks started has ended: a later click on 复制认证码 reaches the clipboard
# (the window handles one click after another), then no child is left running. After this,
# the opener's log holds every request it will ever get.
settle() {
    local pid=$1 code=$2
    put_sentinel
    click_and_expect 64 92 "$code" "a later click on 复制认证码"
    for _ in $(seq 200); do [[ $(running_children_of "$pid") -eq 0 ]] && return 0; sleep 0.05; done
    fail "children of the program still running: $(ps -o pid=,args= --ppid "$pid")"
}
