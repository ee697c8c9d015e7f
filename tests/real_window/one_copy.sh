#!/bin/bash
# One copy per user: twenty copies started at the same moment leave exactly one running,
# with its window, and the others end at once, silently, with status 0; a copy killed with
# SIGKILL does not keep the next from starting; and no other user can keep the game from
# starting by taking its socket name first, nor a socket of the same user that never listens
# on it. (The one-copy socket decides where there is no session bus; lib.sh leaves none.)
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs

still_running() {
    running=""
    for pid in $pids; do
        if kill -0 "$pid" 2>/dev/null; then
            running="$running $pid"
        fi
    done
}

# True once at most one of the copies runs.
one_left() {
    still_running
    [ "$(echo $running | wc -w)" -le 1 ]
}

# --- twenty at once ---
pids=""
for i in $(seq 1 20); do
    "$WORK/program/kvarlin" >"$WORK/out.$i" 2>&1 &
    pids="$pids $!"
done
GAME_PIDS=$pids
# The copies that find another running end at once.
poll 100 one_left || fail "$(echo $running | wc -w) copies are still running"
[ -n "$running" ] || fail "no copy is running"
window=$(window_of $running) || true
[ -n "$window" ] || fail "the copy left running shows no window"
# Its window is up: it is past its check, and still the only one.
still_running
count=$(echo $running | wc -w)
[ "$count" -eq 1 ] || fail "$count copies are running"
for pid in $pids; do
    [ "$pid" = "$(echo $running)" ] && continue
    wait "$pid" && status=0 || status=$?
    [ "$status" -eq 0 ] || fail "a second copy ended with status $status"
done
for i in $(seq 1 20); do
    [ ! -s "$WORK/out.$i" ] || fail "a copy wrote: $(cat "$WORK/out.$i")"
done
echo "ok: one copy of twenty runs, the others ended with status 0 and wrote nothing"

# --- a copy killed with SIGKILL leaves nothing that stops the next ---
kill -KILL $running
wait $running 2>/dev/null || true
start_game
[ -n "$window" ] || fail "after a SIGKILL the next copy shows no window"
echo "ok: the copy after a SIGKILL starts"
kill -KILL "$game"
wait "$game" 2>/dev/null || true
GAME_PIDS=""

# Binds a socket of kind $1 (bind: a stream socket that does not listen; listen; dgram) on
# the game's socket name $name, run through the command prefix after $2, and waits until it
# holds the name; its pid is in $holder. $2 names it in a failure.
hold_name() {
    how=$1 who=$2
    shift 2
    ready=$(mktemp "$WORK/ready.XXXXXX")
    # The holder says it holds the name on a pipe, then waits for its end.
    "$@" /usr/bin/python3 -c '
import socket, sys, time
how, name = sys.argv[1], sys.argv[2]
kind = socket.SOCK_DGRAM if how == "dgram" else socket.SOCK_STREAM
s = socket.socket(socket.AF_UNIX, kind)
s.bind("\0" + name)
if how == "listen":
    s.listen(1)
print("ready", flush=True)
time.sleep(600)
' "$how" "$name" >"$ready" 2>&1 &
    holder=$!
    GAME_PIDS=$holder
    poll 50 holds_name "$ready" || fail "$who did not take the name: $(cat "$ready")"
}

# True once the holder says on $1 that it holds the name; fails the test if it has ended.
holds_name() {
    grep -q ready "$1" 2>/dev/null && return 0
    kill -0 "$holder" 2>/dev/null || fail "$who did not start: $(cat "$1")"
    return 1
}

# --- a squatter of another user on the game's socket name ---
# The name a copy of this user listens on; another user's process binds it first.
name=$(one_copy_name)
stranger=65534
[ "$(id -u)" -ne "$stranger" ] || fail "the test needs a user other than $stranger"
command -v setpriv >/dev/null || fail "setpriv (util-linux) is missing"
for how in bind listen dgram; do
    hold_name "$how" "the squatter ($how)" \
        setpriv --reuid=$stranger --regid=$stranger --clear-groups
    squatter=$holder
    start_game
    GAME_PIDS="$game $squatter"
    if [ -z "$window" ]; then
        fail "with another user's socket ($how) on the name, the game shows no window"
    fi
    kill -KILL "$game"
    wait "$game" 2>/dev/null || true
    GAME_PIDS=""
    kill "$squatter"
    wait "$squatter" 2>/dev/null || true
    echo "ok: another user's socket ($how) on the name does not stop the game"
done

# --- a socket of this user on the name that never listens is no copy: the game asks
# again for half a second (a copy between its bind and its listen), then runs ---
hold_name bind "this user's socket"
start_game
GAME_PIDS="$game $holder"
[ -n "$window" ] || fail "with this user's socket that does not listen on the name, no window"
kill -KILL "$game"
wait "$game" 2>/dev/null || true
kill "$holder"
wait "$holder" 2>/dev/null || true
GAME_PIDS=""
echo "ok: this user's socket on the name that never listens does not stop the game"
