#!/bin/bash
# One copy per user, with or without a session bus: twenty copies started at the same moment,
# half of them with a session bus and half without, leave exactly one running, with its
# window, and the others end at once, silently, with status 0; so do a copy with a bus and
# one without, in either order, and two copies under two session buses; a session bus whose
# socket takes connections and never answers holds neither the first start nor a second; a
# copy killed with SIGKILL does not keep the next from starting; and no other user can keep
# the game from starting by taking its socket name first, nor a socket of the same user that
# never listens on it.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs

# Starts a session bus of its own, numbered $1, and prints its address.
bus() {
    dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 \
        3>"$WORK/bus$1.address" 4>"$WORK/bus$1.pid" 9>&-
    HELPER_PIDS="$HELPER_PIDS $(cat "$WORK/bus$1.pid")"
    cat "$WORK/bus$1.address"
}
bus_a=$(bus a)
bus_b=$(bus b)

# Runs the game with the session bus $1 ("" for none) in the background; its pid is in $!.
game_on_bus() {
    if [ -n "$1" ]; then
        DBUS_SESSION_BUS_ADDRESS=$1 "$WORK/program/kvarlin" >"$2" 2>&1 &
    else
        env -u DBUS_SESSION_BUS_ADDRESS "$WORK/program/kvarlin" >"$2" 2>&1 &
    fi
}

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

# --- twenty at once, the odd ones with a session bus, the even ones without ---
pids=""
for i in $(seq 1 20); do
    if [ $((i % 2)) -eq 1 ]; then
        game_on_bus "$bus_a" "$WORK/out.$i"
    else
        game_on_bus "" "$WORK/out.$i"
    fi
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
echo "ok: one copy of twenty, half with a session bus, runs; the others ended with status 0 and wrote nothing"

# Starts a first copy on the bus $1 and, once its window is up, a second on the bus $2; the
# second must end at once, silently, with status 0, and the first run on. $3 names the pair.
second_start() {
    game_on_bus "$1" "$WORK/first.txt"
    first=$!
    GAME_PIDS="$first"
    window=$(window_of "$first") || true
    [ -n "$window" ] || fail "$3: the first copy shows no window"
    local started status=0
    started=$(now_ms)
    game_on_bus "$2" "$WORK/second.txt"
    second=$!
    GAME_PIDS="$first $second"
    wait_exit "$second" 10 || fail "$3: the second copy still runs"
    status=$EXIT_STATUS
    took=$(($(now_ms) - started))
    [ "$status" -eq 0 ] || fail "$3: the second copy ended with status $status"
    [ ! -s "$WORK/second.txt" ] || fail "$3: the second copy wrote: $(cat "$WORK/second.txt")"
    kill -0 "$first" 2>/dev/null || fail "$3: the first copy ended"
    [ "$(xdotool search --onlyvisible --pid "$first" | wc -l)" -eq 1 ] ||
        fail "$3: the first copy shows other windows than its own"
    kill -KILL "$first"
    wait "$first" 2>/dev/null || true
    GAME_PIDS=""
    echo "ok: $3: one window; the second copy ended in $took ms with status 0"
}
kill -KILL $running
wait $running 2>/dev/null || true
GAME_PIDS=""
second_start "$bus_a" "" "a copy with a session bus, then one without"
second_start "" "$bus_a" "a copy without a session bus, then one with"
second_start "$bus_a" "$bus_b" "two copies under two session buses"

# --- a session bus whose socket takes connections and never answers ---
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(64)
print("ready", flush=True)
held = []
while True:
    held.append(s.accept()[0])  # taken, never answered
' "$WORK/silent-bus" >"$WORK/silent.txt" 2>&1 &
silent=$!
HELPER_PIDS="$HELPER_PIDS $silent"
poll 50 grep -q ready "$WORK/silent.txt" || fail "the silent bus did not start: $(cat "$WORK/silent.txt")"
started=$(now_ms)
game_on_bus "unix:path=$WORK/silent-bus" "$WORK/out.txt"
game=$!
GAME_PIDS=$game
window=$(window_of "$game") || true
[ -n "$window" ] || fail "with a session bus that never answers, the game shows no window in 20 s"
echo "a session bus that never answers: the first window came $(($(now_ms) - started)) ms after the start"
GAME_PIDS=""
kill -0 "$game" || fail "the game ended"
running=$game
second_start_silent() {
    local started
    started=$(now_ms)
    game_on_bus "unix:path=$WORK/silent-bus" "$WORK/second.txt"
    second=$!
    GAME_PIDS="$running $second"
    wait_exit "$second" 10 || fail "with the silent bus, a second copy still runs"
    [ "$EXIT_STATUS" -eq 0 ] || fail "with the silent bus, the second copy ended with status $EXIT_STATUS"
    echo "ok: a session bus that never answers holds no start; the second ended in $(($(now_ms) - started)) ms"
}
second_start_silent

# --- a copy killed with SIGKILL leaves nothing that stops the next ---
kill -KILL $running
wait $running 2>/dev/null || true
GAME_PIDS=""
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
