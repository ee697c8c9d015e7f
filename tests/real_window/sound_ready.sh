#!/bin/bash
# The sound module is loaded and its device opened once the window is on screen, before the
# player's first click: the game is left alone, and the module still comes.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
start_game
[ -n "$window" ] || fail "the game shows no window"
module_loaded() { grep -q kvarlin-sound.so "/proc/$game/maps" 2>/dev/null; }
poll 100 module_loaded || fail "no sound module 10 s after the window showed"
echo "ok: the sound module is loaded with no click"
press_until_ended Escape 3
[ "$EXIT_STATUS" -eq 0 ] || fail "Esc ended the game with status $EXIT_STATUS"
