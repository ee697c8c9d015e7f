#!/bin/bash
# Without words.dat the game says so in a box, ends with status 1 once the box is closed,
# and creates nothing: no words.dat, no other file.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
rm "$WORK/program/words.dat"
before=$(listing "$WORK/program")

start_game
[ -n "$window" ] || fail "no box about the missing word file"
for _ in 1 2 3; do
    kill -0 "$game" 2>/dev/null || break
    focus_top "$game"
    xdotool key Return 2>/dev/null || true
    sleep 0.5
done
wait_exit "$game" 15 || fail "the game did not end after the box"
GAME_PIDS=""
[ "$EXIT_STATUS" -eq 1 ] || fail "exit status $EXIT_STATUS, not 1"

check_nothing_written "$before"
echo "ok: exit 1, nothing created"
