# Sourced by the scripts that drive the Linux (Qt) window, once app names the program: the
# window harness (scripts/window-harness) on a 1920x1080 display with the form's facts from
# window-facts beside the program, and the checks that follow a click to its end.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/window-harness"
need_tools "" xdotool xclip xwininfo
session_begin window
session_display 1920x1080
load_window_facts "$(dirname "$app")/window-facts" 1920x1080
qt_on_display
recording_opener
# Where the window stands on this screen, centred.
left=$window_left top=$window_top

# The mapped window of the copy with process id pid.
window_of() { find_window "$1" "$2" --pid "$1"; }
put_sentinel() { set_clipboard sentinel; }
# Clicks on a control the facts name, then waits for the clipboard to hold want.
click_and_expect() {
    local control=$1 want=$2 what=$3
    click_on "$control"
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
    click_and_expect copy_button "$code" "a later click on 复制认证码"
    eventually 10 no_children_running "$pid" ||
        fail "children of the program still running: $(ps -o pid=,args= --ppid "$pid")"
}
