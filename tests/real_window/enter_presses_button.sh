#!/bin/bash
# Enter presses the focused button as Space does: at start «новое слово» has the focus, and
# Return brings the box with the new word's length.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
start_game
[ -n "$window" ] || fail "the game showed no window"
[ -z "$(boxes_of "$game")" ] || fail "a box is open before any key"

xdotool windowfocus --sync "$window"
xdotool key Return
box=$(wait_box "$game" 50) || fail "Return on «новое слово» brought no box"
[ "$(xdotool getwindowname "$box")" = "Игра" ] || fail "the box is not titled «Игра»"

press_until_ended Escape 5
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, not 0"
echo "ok: Return pressed «новое слово»"
