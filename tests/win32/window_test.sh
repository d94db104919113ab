#!/usr/bin/env bash
# authcode.exe under Wine on a display of its own, driven like a user would: the window found
# by its title, its place and first colours read from screenshots, both buttons clicked, the
# clipboard read back from X, keys through the program's own loop, the page request seen by a
# stand-in xdg-open (Wine hands http addresses to it), then the ".htm" browser fallback
# through Wine's registry, and the exit code. Every check waits for its state, with a bound.
# Usage: window_test.sh BUILD_DIR LINUX_CLI ADDRESS
set -euo pipefail
build=$(readlink -f "$1") linux_cli=$2 address=$3
here=$(dirname "$(readlink -f "$0")")
source "$here/../../scripts/window-harness"
need_tools win32 xdotool xclip xwininfo import convert /usr/bin/python3
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing: run scripts/install-deps win32"
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($linux_cli): run make build"

session_begin window
# A prefix of its own, thrown away at the end: this test changes the prefix's registry.
use_wine_prefix
session_display 1366x768
load_window_facts "$(dirname "$linux_cli")/window-facts" 1366x768
recording_opener
wine_path() { echo "Z:${1//\//\\}"; }
export AUTHCODE_ARGV_LOG
AUTHCODE_ARGV_LOG=$(wine_path "$work/argv.log")

# The code, three ways: the Linux build, the command-line tool under Wine, the window.
linux_code=$("$linux_cli")
cli_code=$("$here/wine-run" "$build/authcode-cli.exe" | tr -d '\r')
[[ $cli_code == "$linux_code" ]] || fail "authcode-cli.exe says $cli_code, the Linux build $linux_code"
# The captions in Chinese rather than boxes, as on a Chinese Windows.
"$here/wine-fonts" "$build/authcode.exe" || fail "could not set up the Chinese fonts in the prefix"

"$here/wine-run" "$build/authcode.exe" 2>"$work/app.log" &
app=$!
started+=("$app")
win=$(find_window "$app" "$work/app.log")

# Wine draws the frame itself, so the X window is the client area: the outer size less the
# frame, whose left and right parts are equal when the outer rectangle starts where the form's
# centring puts it.
framed() {
  (( width < window_width && height < window_height && frame >= 0 && frame <= 8 ))
}
placed() {
  window_geometry "$win"
  frame=$(( (window_width - width) / 2 ))
  framed && (( left - frame == window_left && top > window_top && top - window_top < 48 ))
}
if ! eventually 60 placed; then
  framed || fail "client area ${width}x${height}"
  (( left - frame == window_left )) ||
    fail "window starts at x $((left - frame)), not $window_left (centred)"
  fail "client area starts at y $top; the window is not centred at $window_top"
fi

# The colour of a pixel of a new screenshot, at client coordinates.
pixel() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -format "%[hex:p{$((left + $1)),$((top + $2))}]" info: | cut -c1-6
}
shows() { local got; got=$(pixel "$1" "$2"); [[ ${got^^} == "$3" ]]; }
expect_colour() {  # x y colour what
  eventually 60 shows "$1" "$2" "$3" || fail "$4: #$(pixel "$1" "$2") at $1,$2, expected #$3"
}
# The rest of the window's look, hover, drag, focus and tooltip are rows of the behaviour
# table (win32_behaviour_tests); here the real program's first picture, just inside each
# control's corner.
expect_inside() {  # CONTROL COLOUR WHAT
  local left_of=${1}_left top_of=${1}_top
  expect_colour $((${!left_of} + 2)) $((${!top_of} + 2)) "$2" "$3"
}
expect_inside shape_box "$field_colour" "shape box"
expect_inside edit_box "$field_colour" "edit box background"
expect_inside copy_button "$button_colour" "copy button"
expect_inside open_button "$button_colour" "open button"

# The code on the X clipboard, taken over from another program. The hidden link lies over the
# copy button; a click where both lie reaches the button.
set_clipboard "earlier contents"
click_on over_hidden_link
eventually 60 clipboard_holds "$linux_code" ||
  fail "the window copied '$(clipboard)'; the Linux build's code is $linux_code"

# No key ends the program's own loop: after Enter, Esc, F1, Tab and Shift+Tab, the space bar
# still clicks the focused button of a running program. What each key does is a row of the
# behaviour table.
set_clipboard "earlier contents"
xdotool key Return Escape F1 Tab shift+Tab space
eventually 60 clipboard_holds "$linux_code" || fail "the space bar after Enter, Esc, F1 and Tab clicked nothing"
ended "$app" && fail "a key ended the program"

set_clipboard "earlier contents"
click_on open_button
eventually 60 requests_at_least 1 || fail "clicking 前往认证 asked no browser to open the page"
grep -qxF "1|$address" "$work/opened.log" || fail "xdg-open was given: $(cat "$work/opened.log")"
clipboard_holds "$linux_code" || fail "前往认证 did not copy the code"

# The shell now knows no http handler, so the browser registered for .htm files is started.
reg() { "$here/wine-run" --like "$build/authcode.exe" reg "$@" >/dev/null 2>&1; }
reg delete 'HKCR\http' /f || fail "could not remove the http handler from Wine's registry"
reg add 'HKCR\.htm' /ve /d authcodetest.page /f
logger=$(wine_path "$build/argv_logger.exe")
reg add 'HKCR\authcodetest.page\shell\open\command' /ve /d "\"$logger\" -url \"%1\" -new" /f ||
  fail "could not register the stand-in browser"
: >"$work/opened.log"
click_on open_button
eventually 60 grep -q . "$work/argv.log" 2>/dev/null || fail "the .htm browser was not started when the shell failed"
expected="\"$logger\" -url  $address"
[[ $(head -n1 "$work/argv.log" | tr -d '\r') == "$expected" ]] ||
  fail "the .htm browser got '$(head -n1 "$work/argv.log")', expected '$expected'"
[[ ! -s $work/opened.log ]] || fail "the shell still opened the page: $(cat "$work/opened.log")"

# Closed as a window manager's close button would, with WM_DELETE_WINDOW.
"$here/close_window.py" "$win" || fail "could not ask the window to close"
await_exit "$app" "the program to end after its window was closed"
[[ $exit_status -eq 0 ]] || fail "exit code $exit_status after closing the window, not 0"
echo "window: all checks passed"
