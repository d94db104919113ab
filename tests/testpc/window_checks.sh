#!/usr/bin/env bash
# What the window test leaves out, checked on the 32-bit window: the edit box's text (selected
# and copied with the keyboard, as a user would) is the reference code; a double click on
# "前往认证" asks for the page twice; with the CryptoAPI provider missing, the window shows and
# copies "-", as the x86-64 build does.
# Usage: window_checks.sh BUILD_DIR REFERENCE_CODE ADDRESS
set -euo pipefail
build=$(readlink -f "$1") ref_code=$2 address=$3
win32_tests=$(dirname "$(readlink -f "$0")")/../win32
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in xdotool xclip xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

source "$win32_tests/../../scripts/xvfb-session"
work=$(mktemp -d "${TMPDIR:-/tmp}/authcode-window-checks.XXXXXX")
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

# The stand-in browser launcher, found first on PATH (Wine hands http addresses to xdg-open).
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$work/xdg-open.log" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH=$work/bin:$PATH
: >"$work/xdg-open.log"

title="股票行情接口取认证特征码"
left= top= win=
# Starts the window with the DLL overrides given, waits for it, and finds its client area.
start_window() {
  "$win32_tests/wine-run" "$build/authcode-cli.exe" --version >/dev/null  # the prefix, once
  WINEDLLOVERRIDES=$1 wine "$build/authcode.exe" &
  app=$!
  win=
  for _ in $(seq 240); do
    win=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) && [[ -n $win ]] && break
    kill -0 "$app" 2>/dev/null || fail "authcode.exe ended before its window appeared"
    sleep 0.5
  done
  [[ -n $win ]] || fail "no window titled $title appeared"
  local geometry
  geometry=$(xwininfo -id "$win")
  left=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
  top=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$geometry")
}
close_window() {
  "$win32_tests/close_window.py" "$win" || fail "could not ask the window to close"
  local status=0
  wait_for "the program to end after its window was closed" '! kill -0 "$app" 2>/dev/null'
  wait "$app" || status=$?
  app=
  [[ $status -eq 0 ]] || fail "exit code $status after closing the window, not 0"
}
wait_for() {  # WHAT CONDITION: up to 30 s
  for _ in $(seq 60); do eval "$2" && return 0; sleep 0.5; done
  fail "waited 30 s for $1"
}
set_clipboard() {
  local want=$1
  if [[ -n $xclip_owner ]]; then kill "$xclip_owner" 2>/dev/null || true; fi
  printf '%s' "$1" | xclip -quiet -selection clipboard 2>/dev/null &
  xclip_owner=$!
  wait_for "xclip to hold the clipboard" '[[ $(clipboard) == "$want" ]]'
}
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
click() { xdotool mousemove "$((left + $1))" "$((top + $2))" click --repeat "${3:-1}" --delay 80 1; }
# The edit box's text, selected with the keyboard and copied with Ctrl+C.
edit_box_text() {
  set_clipboard "earlier contents"
  click 100 37
  xdotool key End shift+Home ctrl+c
  wait_for "Ctrl+C in the edit box to change the clipboard" '[[ $(clipboard) != "earlier contents" ]]'
  clipboard
}

start_window "mscoree,mshtml="
text=$(edit_box_text)
[[ $text == "$ref_code" ]] || fail "the edit box shows '$text'; the reference code is $ref_code"
set_clipboard "earlier contents"
click 175 92 2
wait_for "two requests for the page after a double click" '[[ $(grep -c . "$work/xdg-open.log") -ge 2 ]]'
wait_for "the code on the clipboard" '[[ $(clipboard) == "$ref_code" ]]'
close_window
[[ $(grep -cxF "$address" "$work/xdg-open.log") -eq 2 && $(wc -l <"$work/xdg-open.log") -eq 2 ]] ||
  fail "a double click asked for: $(cat "$work/xdg-open.log"); expected $address twice"
echo "the edit box shows $text; a double click asked for the page twice"

# rsaenh.dll, the provider CryptAcquireContext loads, is kept from loading.
start_window "mscoree,mshtml,rsaenh="
text=$(edit_box_text)
[[ $text == - ]] || fail "without a CryptoAPI provider the edit box shows '$text', not '-'"
set_clipboard "earlier contents"
click 60 92
wait_for "复制认证码 to copy '-'" '[[ $(clipboard) == - ]]'
close_window
echo "without a CryptoAPI provider the window shows and copies '-'"
echo "window checks: all passed"
