#!/bin/bash
# An Esc, or a close request, while a synchronous cue of 3 s plays (a long wrong-word cue in
# a copy of the game's folder) ends the process at once: the cue stops, no box follows it, and
# a copy started 0.3 s later gets its window, since the one-copy name is free again.
. "$(dirname "$0")/lib.sh"

SEND_CLOSE=$2 # the kvarlin_send_close helper
# From the key or the request (once the X server has it) to the process's end, in
# milliseconds: far less than the 2.5 s of cue still to play, with room for a loaded machine.
# How fast the end really is (its goal is 100 ms) is measured in bench/README.md; this check
# prints the figure of each run.
BOUND_MS=1000

start_xvfb
prepare_dirs
sox -n -r 44100 -b 16 -c 1 "$WORK/program/sound/slwhist.wav" synth 3 sine 440 fade 0.01 3 0.01 vol 0.1

for how in Escape close; do
    start_game
    [ -n "$window" ] || fail "$how: the game showed no window"
    click_button "$window" 55 160 # «новое слово»
    wait_box "$game" 50 >/dev/null || fail "$how: no box with the word's length"
    focus_top "$game"
    xdotool key Return
    wait_no_box "$game" 50 || fail "$how: the length box did not close"
    say_wrong_word "$how: "
    # The mark of the measurement: the end is asked for well inside the cue, which shows no
    # sign of its own from outside while it plays (it began as the word box closed).
    sleep 0.5
    xdotool windowfocus "$window"
    if [ "$how" = Escape ]; then
        xdotool key Escape
    else
        "$SEND_CLOSE" "$window" || fail "the close request could not be sent"
    fi
    asked=$(now_ms) # the key or the request is with the X server now
    while ! ended "$game" && [ $(($(now_ms) - asked)) -lt 5000 ]; do
        :
    done
    took=$(($(now_ms) - asked))
    ended "$game" || fail "$how: the game still ran 5 s later"
    wait_exit "$game" 1 || true
    GAME_PIDS=""
    [ "$EXIT_STATUS" -eq 0 ] || fail "$how: exit status $EXIT_STATUS, not 0"
    echo "$how during the cue: the process ended after $took ms"
    [ "$took" -le "$BOUND_MS" ] || fail "$how: the process ended $took ms after, over $BOUND_MS ms: the cue held it"
    grep -q . "$WORK/out.txt" && fail "$how: the game wrote: $(cat "$WORK/out.txt")"

    # What is checked: a copy started 0.3 s after the end, not as soon as the name is free.
    sleep 0.3
    start_game
    [ -n "$window" ] || fail "$how: a copy started 0.3 s after the end showed no window"
    focus_top "$game"
    press_until_ended Escape 3
    echo "ok: $how during a 3-s cue ended the game in $took ms, and the next start got a window"
done
