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
[ -n "$window" ] || fail "no window; $(traced_state)"
click_button "$window" 55 160 # «новое слово»
answer_within 50 "" || fail "«новое слово» gave no box"
for letter in о а; do # a move shows no box after its letter, but for a solved word
    click_button "$window" 156 123 # «ход»
    answer_within 50 "$letter" || fail "«ход» gave no box"
done
say_wrong_word ""
answer_within 150 "" || fail "no box after the wrong word's cue"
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
