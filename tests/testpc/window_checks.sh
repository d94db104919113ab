#!/usr/bin/env bash
# What the window test leaves out, checked on the 32-bit window: the edit box's text (selected
# and copied with the keyboard, as a user would) is the reference code; a double click on
# "前往认证" asks for the page twice; with the CryptoAPI provider missing, the window shows and
# copies "-", as the x86-64 build does.
# Usage: window_checks.sh BUILD_DIR LINUX_CLI REFERENCE_CODE ADDRESS
#   (the form's facts come from window-facts beside the Linux build's LINUX_CLI)
set -euo pipefail
build=$(readlink -f "$1") linux_cli=$2 ref_code=$3 address=$4
win32_tests=$(dirname "$(readlink -f "$0")")/../win32
source "$win32_tests/../../scripts/window-harness"
need_tools win32 xdotool xclip xwininfo
session_begin window-checks
use_wine_prefix
session_display 1366x768
load_window_facts "$(dirname "$linux_cli")/window-facts" 1366x768
recording_opener

app= win=
# Starts the window with the DLL overrides given, waits for it, and finds its client area.
start_window() {
  "$win32_tests/wine-run" "$build/authcode-cli.exe" --version >/dev/null  # the prefix, once
  WINEDLLOVERRIDES=$1 wine "$build/authcode.exe" 2>"$work/app.log" &
  app=$!
  started+=("$app")
  win=$(find_window "$app" "$work/app.log")
  window_geometry "$win"
}
close_window() {
  "$win32_tests/close_window.py" "$win" || fail "could not ask the window to close"
  await_exit "$app" "the program to end after its window was closed"
  [[ $exit_status -eq 0 ]] || fail "exit code $exit_status after closing the window, not 0"
}
clipboard_changed() { ! clipboard_holds "earlier contents"; }
# The edit box's text, selected with the keyboard and copied with Ctrl+C.
edit_box_text() {
  set_clipboard "earlier contents"
  click_on edit_box
  xdotool key End shift+Home ctrl+c
  wait_for "Ctrl+C in the edit box to change the clipboard" clipboard_changed
  clipboard
}

start_window "mscoree,mshtml="
text=$(edit_box_text)
[[ $text == "$ref_code" ]] || fail "the edit box shows '$text'; the reference code is $ref_code"
set_clipboard "earlier contents"
click_on open_button 2
wait_for "two requests for the page after a double click" requests_at_least 2
wait_for "the code on the clipboard" clipboard_holds "$ref_code"
close_window
[[ $(grep -cxF "1|$address" "$work/opened.log") -eq 2 && $(requests) -eq 2 ]] ||
  fail "a double click asked for: $(cat "$work/opened.log"); expected $address twice"
echo "the edit box shows $text; a double click asked for the page twice"

# rsaenh.dll, the provider CryptAcquireContext loads, is kept from loading.
start_window "mscoree,mshtml,rsaenh="
text=$(edit_box_text)
[[ $text == - ]] || fail "without a CryptoAPI provider the edit box shows '$text', not '-'"
set_clipboard "earlier contents"
click_on copy_button
wait_for "复制认证码 to copy '-'" clipboard_holds -
close_window
echo "without a CryptoAPI provider the window shows and copies '-'"
echo "window checks: all passed"
