#!/usr/bin/env bash
# The window program on a virtual X server of its own, as a user meets it: where the window
# stands, what both buttons put on the clipboard and ask of the web opener, several copies at
# once, closing through the window manager's protocol, and start-up without a usable display.
# Usage: window_e2e.sh AUTHCODE AUTHCODE-CLI SEND-DELETE-WINDOW ADDRESS INCOMPLETE-LIBCRYPTO
set -euo pipefail
app=$1 cli=$2 send_delete=$3 address=$4 incomplete_libcrypto=$5
source "$(dirname "$0")/qt-window-harness.sh"

code=$("$cli")
[[ $code =~ ^[0-9A-F]{6}-[0-9A-F]{6}$ ]] || fail "authcode-cli gave no code: '$code'"

"$app" 2>"$work/app.log" &
pid=$!
started+=("$pid")
wid=$(window_of "$pid" "$work/app.log")

info=$(xwininfo -id "$wid")
geometry() { sed -n "s/^ *$1: *//p" <<<"$info"; }
[[ $(geometry 'Absolute upper-left X') == "$window_left" &&
   $(geometry 'Absolute upper-left Y') == "$window_top" ]] ||
    fail "window at $(geometry 'Absolute upper-left X'),$(geometry 'Absolute upper-left Y')," \
         "not $window_left,$window_top"
[[ $(geometry Width) == "$window_width" && $(geometry Height) == "$window_height" ]] ||
    fail "window is $(geometry Width)x$(geometry Height), not ${window_width}x$window_height"

put_sentinel
click_and_expect copy_button "$code" "复制认证码"
settle "$pid" "$code"
[[ $(requests) -eq 0 ]] || fail "复制认证码 asked to open a page"

put_sentinel
click_and_expect over_hidden_link "$code" "click over the hidden link"
settle "$pid" "$code"
[[ $(requests) -eq 0 ]] || fail "the hidden link opened a page"

for n in 1 2; do
    put_sentinel
    click_and_expect open_button "$code" "前往认证 ($n)"
    settle "$pid" "$code"
    [[ $(requests) -eq $n ]] || fail "after $n clicks on 前往认证: $(requests) requests"
done
while IFS= read -r line; do
    [[ $line == "1|$address" ]] || fail "the opener was asked '$line', expected one argument '$address'"
done <"$work/opened.log"

zombies=$(zombies_of "$pid")
[[ $zombies -eq 0 ]] || fail "$zombies zombie children after the clicks"

# A second copy runs beside the first and ends on its own.
"$app" 2>"$work/app2.log" &
pid2=$!
started+=("$pid2")
wid2=$(window_of "$pid2" "$work/app2.log")
[[ $wid2 != "$wid" ]] || fail "the second copy did not open its own window"
"$send_delete" "$wid2"
status=0; wait "$pid2" || status=$?
[[ $status -eq 0 ]] || fail "the second copy ended with $status after its window was closed"
kill -0 "$pid" 2>/dev/null || fail "closing the second copy ended the first"

"$send_delete" "$wid"
status=0; wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with $status after its window was closed: $(cat "$work/app.log")"

# A system libcrypto that lacks a routine: a message box naming both, then the program ends
# with its own status once the box is closed.
mkdir "$work/lib"
cp "$incomplete_libcrypto" "$work/lib/libcrypto.so.3"
LD_LIBRARY_PATH=$work/lib "$app" 2>"$work/fatal.log" &
pid3=$!
started+=("$pid3")
box=$(window_of "$pid3" "$work/fatal.log")
grep -q 'routine EVP_.* could not be found in the library libcrypto.so.3' "$work/fatal.log" ||
    fail "the missing routine was not reported: $(cat "$work/fatal.log")"
"$send_delete" "$box"
status=0; wait "$pid3" || status=$?
[[ $status -eq 3 ]] || fail "after the missing-routine box the exit status is $status, not 3"

# Without a display: a clear message and 255, never an abort.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE LC_ALL=C.UTF-8 "$app" 2>"$work/nodisplay.log" || status=$?
[[ $status -eq 255 ]] || fail "without a display the exit status is $status, not 255"
grep -q 'no display' "$work/nodisplay.log" || fail "without a display: $(cat "$work/nodisplay.log")"
# The hint in the user's language, as the command-line tool speaks it.
for row in "zh_CN|没有可用的图形显示" "zh_TW|沒有可用的圖形顯示"; do
    IFS='|' read -r language hint <<<"$row"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 LANGUAGE="$language" "$app" \
        2>"$work/nodisplay.log" || status=$?
    [[ $status -eq 255 ]] || fail "LANGUAGE=$language without a display: exit status $status, not 255"
    grep -q "$hint" "$work/nodisplay.log" || fail "LANGUAGE=$language without a display: $(cat "$work/nodisplay.log")"
done

status=0
DISPLAY=:65534 "$app" 2>"$work/baddisplay.log" || status=$?
[[ $status -eq 255 ]] || fail "with an unreachable display the exit status is $status, not 255"
grep -q 'could not be loaded' "$work/baddisplay.log" || fail "unreachable display: $(cat "$work/baddisplay.log")"

echo "window end-to-end: all checks passed"
