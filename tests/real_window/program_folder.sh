#!/bin/bash
# The game takes words.dat from the folder of its program file, whatever bytes that
# folder's name holds, and never from the folder it is started in.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/trace.sh"

start_xvfb
prepare_dirs
# «игра» in Windows-1251 and two bytes that no encoding makes a name of: no UTF-8.
folder=$WORK/$'\xe8\xe3\xf0\xe0-\xff\xfe'
mv "$WORK/program" "$folder"
mkdir "$WORK/here"
cd "$WORK/here"
# A list in the current folder that the game would refuse: an empty one.
: >words.dat

log=$WORK/trace.log
start_traced "$folder/kvarlin" open,openat "$log"
[ -n "$window" ] || fail "no window; $(traced_state)"
caption=$(xdotool getwindowname "$window")
[ "$caption" = '"Кварлин слов"' ] || fail "the first window is «$caption», not the game's: the list was refused"
end_traced Escape 3
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"
opened=$(opens_of "$log" /words.dat)
grep -q "\"$WORK/" <<<"$opened" || fail "words.dat was not looked for in the program's folder: $opened"
if grep -E 'open(at)?\((AT_FDCWD, )?"(\./)?words\.dat"' "$log" || grep -qF "$WORK/here/words.dat" "$log"; then
    fail "the game looked for words.dat in the current folder"
fi
echo "ok: from a folder whose name is not UTF-8, words.dat beside the program is read"

# Without its own words.dat, the game says so, and does not take the current folder's.
mv "$folder/words.dat" words.dat
start_traced "$folder/kvarlin" open,openat "$log"
[ -n "$window" ] || fail "no box about the missing words.dat; $(traced_state)"
[ "$(xdotool getwindowname "$window")" = "Игра" ] || fail "the current folder's words.dat was played"
end_traced Return 3
[ "$EXIT_STATUS" -eq 1 ] || fail "without its words.dat: exit status $EXIT_STATUS, not 1"
! grep -qF "$WORK/here/words.dat" "$log" && ! grep -qE '"(\./)?words\.dat"' "$log" ||
    fail "the game looked for words.dat in the current folder"
echo "ok: without words.dat beside it, the game says so and ignores the current folder's"
