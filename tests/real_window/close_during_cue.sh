#!/bin/bash
# A close request that comes while a wrong word's cue (slwhist.wav) plays waits for the cue:
# the box «Вы ошиблись.» that follows the cue opens, and refuses it as it refuses every close
# of the window while it is open; the game goes on. A close with no box open then ends the
# program with status 0. (A close during a cue that no box follows: end_during_long_cue.sh.)
. "$(dirname "$0")/lib.sh"

SEND_CLOSE=$2 # the kvarlin_send_close helper
start_xvfb
prepare_dirs
start_game
[ -n "$window" ] || fail "the game showed no window"
click_button "$window" 55 160 # «новое слово»
box=$(wait_box "$game" 50) || fail "no box with the word's length"
focus_top "$game"
xdotool key Return
wait_no_box "$game" 50 || fail "the length box did not close"

click_button "$window" 263 160 # «скажу слово»
box=$(wait_box "$game" 50) || fail "«скажу слово» asked for no word"
focus_top "$game"
xdotool type "xyz" # never a word of the list: the wrong word's cue plays
xdotool key Return
wait_no_box "$game" 50 || fail "the word box did not close"
# The cue lasts about two seconds; the close comes at its start.
"$SEND_CLOSE" "$window" || fail "the close request could not be sent"
box=$(wait_box "$game" 100) || fail "no box «Вы ошиблись.» after the cue: ended $(ended "$game" && echo yes || echo no)"
ended "$game" && fail "the game ended"
focus_top "$game"
xdotool key Return
wait_no_box "$game" 50 || fail "«Вы ошиблись.» did not close"
ended "$game" && fail "the game ended after «Вы ошиблись.»"
echo "ok: a close during the cue waited for it, and the box that followed refused it"
"$SEND_CLOSE" "$window" || fail "the close request could not be sent"
wait_exit "$game" 10 || fail "the game did not end after the close request"
GAME_PIDS=""
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, not 0"
echo "ok: a close with no box open ended the game, status 0"
