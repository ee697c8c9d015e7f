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
press_until_ended Return 3
[ "$EXIT_STATUS" -eq 1 ] || fail "exit status $EXIT_STATUS, not 1"

check_nothing_written "$before"
echo "ok: exit 1, nothing created"
