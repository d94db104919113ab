# Sourced by the Linux window tests: the window session (scripts/window-session) on a
# 1920x1080 display for the Qt window, and the checks that follow a click to its end.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/window-session"
need_tools "" xdotool xclip xwininfo
session_begin window
session_display 1920x1080
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
recording_opener
# Where the window stands on this screen, centred.
left=832 top=466

# The mapped window of the copy with process id pid.
window_of() { find_window "$1" "$2" --pid "$1"; }
put_sentinel() { set_clipboard sentinel; }
# Clicks at a point of the window's client area, then waits for the clipboard to hold want.
click_and_expect() {
    local x=$1 y=$2 want=$3 what=$4
    click "$x" "$y"
    eventually 5 clipboard_holds "$want" || fail "$what: clipboard holds '$(clipboard)', expected '$want'"
}
zombies_of() { ps -o stat= --ppid "$1" | grep -c '^Z' || true; }
# Whether no child of pid is still running (an ended one has written all it will).
no_children_running() { [[ $(ps -o stat= --ppid "$1" | grep -vc '^Z') -eq 0 ]]; }
# Waits until the copy with process id pid has handled every click sent so far and every
# process those clicks started has ended: a later click on 复制认证码 reaches the clipboard
# (the window handles one click after another), then no child is left running. After this,
# the opener's log holds every request it will ever get.
settle() {
    local pid=$1 code=$2
    put_sentinel
    click_and_expect 64 92 "$code" "a later click on 复制认证码"
    eventually 10 no_children_running "$pid" ||
        fail "children of the program still running: $(ps -o pid=,args= --ppid "$pid")"
}
