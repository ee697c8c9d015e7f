#!/bin/bash
# A whole game without XDG_RUNTIME_DIR and without a session bus, under strace: no folder,
# file, link or socket is made anywhere, by the game or by anything it starts (Qt's
# fallback runtime folder, a bus that libdbus would launch), and nothing is renamed or
# removed.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/trace.sh"

start_xvfb
prepare_dirs
unset XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS
before=$(listing "$WORK/program")
log=$WORK/trace.log
readonly CALLS=creat,open,openat,openat2,mkdir,mkdirat,mknod,mknodat,link,linkat,symlink,symlinkat,rename,renameat,renameat2,unlink,unlinkat,rmdir,truncate,bind,execve

start_traced "$WORK/program/kvarlin" "$CALLS" "$log"
[ -n "$window" ] || fail "no window: $(cat "$WORK/out.txt")"
answer_box() { # types $1 (maybe nothing) into the box on top, then Return
    focus_top "$game"
    [ -z "$1" ] || xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 0.3
}
click_button "$window" 55 160 # «новое слово»
wait_box "$game" 50 >/dev/null || fail "«новое слово» gave no box"
answer_box ""
for letter in о а; do
    click_button "$window" 156 123 # «ход»
    wait_box "$game" 50 >/dev/null || fail "«ход» gave no box"
    answer_box "$letter"
    answer_box ""
done
click_button "$window" 263 160 # «скажу слово»
wait_box "$game" 50 >/dev/null || fail "«скажу слово» gave no box"
answer_box "кот"
answer_box ""
end_traced Escape 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS: $(cat "$WORK/out.txt")"

# What was made: an open that could create and did (O_CREAT, not failed), and every
# successful call that makes, moves or removes a name; a socket bound to a file, not to
# an abstract name (@...).
made=$(grep -E '^[0-9]+ +(creat|open|openat|openat2)\(.*O_CREAT' "$log" | grep -vE '= -1 ' || true)
made+=$(grep -E '^[0-9]+ +(mkdir|mkdirat|mknod|mknodat|link|linkat|symlink|symlinkat|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate)\(' "$log" |
    grep -vE '= -1 ' || true)
made+=$(grep -E '^[0-9]+ +bind\(.*sun_path="[^@]' "$log" | grep -vE '= -1 ' || true)
[ -z "$made" ] || fail "the game made or changed files:
$made"
started=$(grep -E '^[0-9]+ +execve\(' "$log" | grep -vE '= -1 ' | grep -v "\"$WORK/program/kvarlin\"" || true)
[ -z "$started" ] || fail "the game started other programs:
$started"
grep -qF 'XDG_RUNTIME_DIR' "$WORK/out.txt" && fail "Qt's note on the runtime folder was shown: $(cat "$WORK/out.txt")"
check_nothing_written "$before"
echo "ok: a whole game without XDG_RUNTIME_DIR or a session bus made nothing"
