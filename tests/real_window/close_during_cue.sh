#!/bin/bash
# A close request that comes while a wrong word's cue (slwhist.wav) plays ends the program
# with status 0, and the box «Вы ошиблись.» that would follow the cue never shows.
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
# Until the game has ended (for up to 5 s), no box may show.
ended_without_box() {
    ended "$game" && return
    [ -z "$(boxes_of "$game")" ] || fail "a box showed after the close request"
    return 1
}
poll 50 ended_without_box || true
wait_exit "$game" 10 || fail "the game did not end after the close request"
GAME_PIDS=""
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, not 0"
echo "ok: a close during the cue ended the game, status 0, no box"
