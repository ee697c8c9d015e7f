#!/bin/bash
# A whole game without XDG_RUNTIME_DIR and without a session bus, under strace: no folder,
# file, link or socket is made anywhere, by the game or by anything it starts (Qt's
# fallback runtime folder, a bus that libdbus would launch), and nothing is renamed or
# removed. The same with XDG_RUNTIME_DIR relative, and naming a folder that is not there:
# Qt would make either.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/trace.sh"

start_xvfb
prepare_dirs
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$WORK/here"
cd "$WORK/here" # where a relative runtime folder would go
readonly CALLS=creat,open,openat,openat2,mkdir,mkdirat,mknod,mknodat,link,linkat,symlink,symlinkat,rename,renameat,renameat2,unlink,unlinkat,rmdir,truncate,bind,execve

one_game() { # $1: what XDG_RUNTIME_DIR is, for the messages; $2: "whole" for a whole game
    local case=$1
    before=$(listing "$WORK/program")
    log=$WORK/trace-$RANDOM.log
    start_traced "$WORK/program/kvarlin" "$CALLS" "$log"
    [ -n "$window" ] || fail "$case: no window; $(traced_state)"
    click_button "$window" 55 160 # «новое слово», the first cue
    answer_within 50 "" || fail "$case: «новое слово» gave no box"
    if [ "${2:-}" = whole ]; then
        for letter in о а; do # a move shows no box after its letter, but for a solved word
            click_button "$window" 156 123 # «ход»
            answer_within 50 "$letter" || fail "«ход» gave no box"
        done
        say_wrong_word ""
        answer_within 150 "" || fail "no box after the wrong word's cue"
    fi
    end_traced Escape 10
    [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS: $(cat "$WORK/out.txt")"

    # What was made: an open that could create and did (O_CREAT, not failed), and every
    # successful call that makes, moves or removes a name; a socket bound to a file, not to
    # an abstract name (@...).
    made=$(grep -E '^[0-9]+ +(creat|open|openat|openat2)\(.*O_CREAT' "$log" | grep -vE '= -1 ' || true)
    made+=$(grep -E '^[0-9]+ +(mkdir|mkdirat|mknod|mknodat|link|linkat|symlink|symlinkat|rename|renameat|renameat2|unlink|unlinkat|rmdir|truncate)\(' "$log" |
        grep -vE '= -1 ' || true)
    made+=$(grep -E '^[0-9]+ +bind\(.*sun_path="[^@]' "$log" | grep -vE '= -1 ' || true)
    [ -z "$made" ] || fail "$case: the game made or changed files:
    $made"
    started=$(grep -E '^[0-9]+ +execve\(' "$log" | grep -vE '= -1 ' | grep -v "\"$WORK/program/kvarlin\"" || true)
    [ -z "$started" ] || fail "$case: the game started other programs:
    $started"
    grep -qF 'XDG_RUNTIME_DIR' "$WORK/out.txt" && fail "Qt's note on the runtime folder was shown: $(cat "$WORK/out.txt")"
    check_nothing_written "$before"
    [ -z "$(ls -A "$WORK/here")" ] || fail "$case: the game made $(ls -A "$WORK/here") in the current folder"
    [ ! -e "$WORK/missing-runtime" ] || fail "$case: the missing runtime folder was made"
    echo "ok: a game with $case and no session bus made nothing"
}

unset XDG_RUNTIME_DIR
one_game "no XDG_RUNTIME_DIR" whole
# Qt looks at the runtime folder while the application is made: the start and the first
# cue are enough.
export XDG_RUNTIME_DIR=reldir
one_game "XDG_RUNTIME_DIR=reldir (relative)"
export XDG_RUNTIME_DIR=$WORK/missing-runtime
one_game "XDG_RUNTIME_DIR naming a missing folder"
