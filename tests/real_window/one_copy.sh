#!/bin/bash
# Twenty copies started at the same moment leave exactly one running, with its window.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs

pids=""
for _ in $(seq 1 20); do
    "$WORK/program/kvarlin" >/dev/null 2>&1 &
    pids="$pids $!"
done
GAME_PIDS=$pids

still_running() {
    running=""
    for pid in $pids; do
        if kill -0 "$pid" 2>/dev/null; then
            running="$running $pid"
        fi
    done
}

# The copies that find another running end at once; give them time to do so.
for _ in $(seq 1 100); do
    still_running
    [ "$(echo $running | wc -w)" -le 1 ] && break
    sleep 0.1
done
sleep 1
still_running
count=$(echo $running | wc -w)
[ "$count" -eq 1 ] || fail "$count copies are running"
window=$(window_of $running) || true
[ -n "$window" ] || fail "the copy left running shows no window"
echo "ok: one copy of twenty runs"
