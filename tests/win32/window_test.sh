#!/usr/bin/env bash
# authcode.exe under Wine on a display of its own, driven like a user would: the window found
# by its title, colours and hover read from screenshots, both buttons clicked, the clipboard
# read back from X, the page request seen by a stand-in xdg-open (Wine hands http addresses
# to it), then the ".htm" browser fallback through Wine's registry, and the exit code.
# Usage: window_test.sh BUILD_DIR LINUX_CLI ADDRESS
set -euo pipefail
build=$(readlink -f "$1") linux_cli=$2 address=$3
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xdotool xclip xwininfo import convert /usr/bin/python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps win32"
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || fail "python3-xlib is missing: run scripts/install-deps win32"
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($linux_cli): run make build"

source "$here/../../scripts/xvfb-session"
work=$(mktemp -d "${TMPDIR:-/tmp}/authcode-window.XXXXXX")
# A prefix of its own, thrown away at the end: this test changes the prefix's registry.
export WINEPREFIX=$work/wineprefix
app= xclip_owner=
cleanup() {
  local status=$?
  set +e
  [[ -n $app ]] && kill "$app" 2>/dev/null
  [[ -n $xclip_owner ]] && kill "$xclip_owner" 2>/dev/null
  wineserver -k 2>/dev/null || true
  xvfb_stop
  wait 2>/dev/null || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

xvfb_start 1366x768 || fail "no X display for the window"

# The stand-in browser launcher, found first on PATH.
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$work/xdg-open.log" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
wine_path() { echo "Z:${1//\//\\}"; }
export AUTHCODE_ARGV_LOG
AUTHCODE_ARGV_LOG=$(wine_path "$work/argv.log")

# The code, three ways: the Linux build, the command-line tool under Wine, the window.
linux_code=$("$linux_cli")
cli_code=$("$here/wine-run" "$build/authcode-cli.exe" | tr -d '\r')
[[ $cli_code == "$linux_code" ]] || fail "authcode-cli.exe says $cli_code, the Linux build $linux_code"
# The captions in Chinese rather than boxes, as on a Chinese Windows.
"$here/wine-fonts" "$build/authcode.exe" || fail "could not set up the Chinese fonts in the prefix"

"$here/wine-run" "$build/authcode.exe" &
app=$!
title="股票行情接口取认证特征码"
win=
for _ in $(seq 120); do
  win=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n1) && [[ -n $win ]] && break
  sleep 0.5
done
[[ -n $win ]] || fail "no window titled $title appeared"
sleep 1

geometry=$(xwininfo -id "$win")
value() { sed -n "s/.*$1: *\(-\?[0-9]*\).*/\1/p" <<<"$geometry" | head -n1; }
left=$(value "Absolute upper-left X") top=$(value "Absolute upper-left Y")
width=$(value Width) height=$(value Height)
# Wine draws the frame itself, so the X window is the client area: 256 x 148 less the frame,
# whose left and right parts are equal when the outer rectangle starts at (1366 - 256) / 2.
frame=$(( (256 - width) / 2 ))
(( width < 256 && height < 148 && frame >= 0 && frame <= 8 )) || fail "client area ${width}x${height}"
(( left - frame == 555 )) || fail "window starts at x $((left - frame)), not 555 (centred)"
(( top > 310 && top - 310 < 48 )) || fail "client area starts at y $top; the window is not centred at 310"

shot() { import -window root "$work/shot.png"; }
# The colour of a pixel of the last screenshot, at client coordinates.
pixel() { convert "$work/shot.png" -format "%[hex:p{$((left + $1)),$((top + $2))}]" info: | cut -c1-6; }
expect_colour() {  # x y colour what
  local got; got=$(pixel "$1" "$2")
  [[ ${got^^} == "$3" ]] || fail "$4: #$got at $1,$2, expected #$3"
}
move() { xdotool mousemove "$((left + $1))" "$((top + $2))"; sleep 0.7; }
click() { move "$1" "$2"; xdotool click 1; sleep 1; }

shot
expect_colour 56 23 E6E6E6 "shape box"
expect_colour 63 26 E6E6E6 "edit box background"
expect_colour 15 78 0088FF "copy button"
expect_colour 126 78 0088FF "open button"

move 175 92
shot
expect_colour 126 78 4DA6FF "open button under the mouse"
expect_colour 15 78 0088FF "copy button while the mouse is over the other"
# Resting on a button shows its tooltip, a window of the program's own below the pointer.
for _ in $(seq 40); do
  (( $(xdotool search --onlyvisible --class authcode.exe | wc -l) >= 2 )) && break
  sleep 0.5
done
(( $(xdotool search --onlyvisible --class authcode.exe | wc -l) >= 2 )) ||
  fail "no tooltip appeared while the pointer rested on a button"
move 5 5
shot
expect_colour 126 78 0088FF "open button after the mouse left"

# A drag that started elsewhere does not light a button.
xdotool mousedown 1
move 60 92
shot
expect_colour 15 78 0088FF "copy button under a drag that started outside it"
xdotool mouseup 1
move 5 5

# Another program's text on the clipboard; xclip holds it until someone else takes over.
set_clipboard() {
  if [[ -n $xclip_owner ]]; then kill "$xclip_owner" 2>/dev/null || true; fi
  printf '%s' "$1" | xclip -quiet -selection clipboard 2>/dev/null &
  xclip_owner=$!
  sleep 0.3
}
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
set_clipboard "earlier contents"
# Pressed, the button is light; released outside it, it raises no click.
move 60 92
xdotool mousedown 1
sleep 0.5
shot
expect_colour 15 78 4DA6FF "copy button held down"
move 60 130
xdotool mouseup 1
sleep 0.5
[[ $(clipboard) == "earlier contents" ]] || fail "a press released outside the button clicked it"
# The hidden link lies over the copy button at 20,95; the click reaches the button.
click 20 95
[[ $(clipboard) == "$linux_code" ]] || fail "the window copied '$(clipboard)'; the Linux build's code is $linux_code"

# The clicked button has the focus: the space bar clicks it, Enter does not, and Tab finds no
# other control to move to. Esc and F1 do nothing.
set_clipboard "earlier contents"
xdotool key space
sleep 0.7
[[ $(clipboard) == "$linux_code" ]] || fail "the space bar did not click the focused button"
set_clipboard "earlier contents"
xdotool key Return Escape F1 Tab shift+Tab
sleep 0.7
xdotool search --name "^${title}\$" >/dev/null || fail "a key closed the window"
[[ $(clipboard) == "earlier contents" ]] || fail "Enter, Esc, F1 or Tab clicked a button"
xdotool key space
sleep 0.7
[[ $(clipboard) == "$linux_code" ]] || fail "Tab moved the focus away from the button"
move 5 5
shot
expect_colour 15 78 00458A "copy button keeping the focus after the click"
# A click into the edit box takes the focus from the button.
click 100 37
shot
expect_colour 15 78 0088FF "copy button after the edit box took the focus"

click 175 92
for _ in $(seq 40); do grep -q . "$work/xdg-open.log" 2>/dev/null && break; sleep 0.5; done
[[ -f $work/xdg-open.log ]] || fail "clicking 前往认证 asked no browser to open the page"
grep -qxF "$address" "$work/xdg-open.log" || fail "xdg-open was given: $(cat "$work/xdg-open.log")"
[[ $(clipboard) == "$linux_code" ]] || fail "前往认证 did not copy the code"

# The shell now knows no http handler, so the browser registered for .htm files is started.
reg() { "$here/wine-run" --like "$build/authcode.exe" reg "$@" >/dev/null 2>&1; }
reg delete 'HKCR\http' /f || fail "could not remove the http handler from Wine's registry"
reg add 'HKCR\.htm' /ve /d authcodetest.page /f
logger=$(wine_path "$build/argv_logger.exe")
reg add 'HKCR\authcodetest.page\shell\open\command' /ve /d "\"$logger\" -url \"%1\" -new" /f ||
  fail "could not register the stand-in browser"
: >"$work/xdg-open.log"
click 175 92
for _ in $(seq 40); do grep -q . "$work/argv.log" 2>/dev/null && break; sleep 0.5; done
[[ -f $work/argv.log ]] || fail "the .htm browser was not started when the shell failed"
expected="\"$logger\" -url  $address"
[[ $(head -n1 "$work/argv.log" | tr -d '\r') == "$expected" ]] ||
  fail "the .htm browser got '$(head -n1 "$work/argv.log")', expected '$expected'"
[[ ! -s $work/xdg-open.log ]] || fail "the shell still opened the page: $(cat "$work/xdg-open.log")"

# Closed as a window manager's close button would, with WM_DELETE_WINDOW.
"$here/close_window.py" "$win" || fail "could not ask the window to close"
for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.5; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
status=0
wait "$app" || status=$?
app=
[[ $status -eq 0 ]] || fail "exit code $status after closing the window, not 0"
echo "window: all checks passed"
