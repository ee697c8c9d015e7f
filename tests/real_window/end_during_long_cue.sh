#!/bin/bash
# An Esc, or a close request, while a letter's cue of 3 s plays (a long op.wav in a copy of
# the game's folder; no box follows that cue) waits for the cue: the window stays up until
# the cue has ended, and the process ends soon after it, with status 0; a copy started 0.3 s
# later gets its window, since the one-copy name is free again.
# The word list's first word, «lemon», has five letters that differ: a letter the mask
# hides opens one position and plays the cue once, and leaves the word unsolved.
. "$(dirname "$0")/lib.sh"

SEND_CLOSE=$2 # the kvarlin_send_close helper
WORDS_TOOL=$3 # kvarlin-words
CUE_MS=3000
# From the cue's end to the process's end, in milliseconds: the handler's rest and the exit,
# with room for a loaded machine. The check prints the figure of each run.
BOUND_MS=1500

start_xvfb
prepare_dirs
printf '%s\n' lemon картошка велосипедист кот дом лес сад мир >"$WORK/words.txt"
"$WORDS_TOOL" encode "$WORK/words.txt" "$WORK/program/words.dat" >/dev/null ||
    fail "kvarlin-words could not write the word list"
sox -n -r 44100 -b 16 -c 1 "$WORK/program/sound/op.wav" synth 3 sine 440 fade 0.01 3 0.01 vol 0.1
start_openbox
start_accessibility_bus

for how in Escape close; do
    start_game_active
    click_button "$window" 55 160 # «новое слово»
    box_up "$how: «новое слово»"
    xdotool key Return
    wait_no_box "$game" 50 || fail "$how: the length box did not close"
    letter=$(hidden_letter lemon)
    xdotool windowactivate --sync "$window"
    click_button "$window" 157 123 # «ход»
    box_up "$how: «ход»"
    xdotool type "$letter"
    # The cue starts once the letter box has closed: not before this, nor ends before it + 3 s.
    answered=$(now_ms)
    xdotool key Return
    wait_no_box "$game" 20 || fail "$how: the letter box did not close"
    closed=$(now_ms) # the cue had started by then, or starts at once
    xdotool windowactivate --sync "$window"
    sleep 0.5 # well inside the cue, which shows no sign of its own from outside while it plays
    if [ "$how" = Escape ]; then
        xdotool key Escape
    else
        "$SEND_CLOSE" "$window" || fail "$how: the close request could not be sent"
    fi
    # Until the cue has surely not ended yet, the game runs and shows its window.
    while [ $(($(now_ms) - answered)) -lt $((CUE_MS - 100)) ]; do
        ended "$game" && fail "$how: the game ended $(($(now_ms) - answered)) ms after the cue began, before its end"
        xdotool search --onlyvisible --pid "$game" 2>/dev/null | grep -qx "$window" ||
            fail "$how: the window went before the cue's end"
        sleep 0.05
    done
    while ! ended "$game" && [ $(($(now_ms) - answered)) -lt $((CUE_MS + 5000)) ]; do
        :
    done
    gone=$(now_ms)
    ended "$game" || fail "$how: the game still ran 5 s after the cue"
    wait_exit "$game" 1 || true
    GAME_PIDS=""
    [ "$EXIT_STATUS" -eq 0 ] || fail "$how: exit status $EXIT_STATUS, not 0"
    # The cue ended between answered + 3 s and closed + 3 s.
    late=$((gone - answered - CUE_MS)) early=$((gone - closed - CUE_MS))
    echo "$how during the cue: the process ended $early to $late ms after the cue's end"
    [ "$late" -ge 0 ] || fail "$how: the process ended before the cue's end"
    [ "$early" -le "$BOUND_MS" ] || fail "$how: the process ended $early ms after the cue's end, over $BOUND_MS ms"
    grep -q . "$WORK/out.txt" && fail "$how: the game wrote: $(cat "$WORK/out.txt")"

    # What is checked: a copy started 0.3 s after the end, not as soon as the name is free.
    sleep 0.3
    start_game
    [ -n "$window" ] || fail "$how: a copy started 0.3 s after the end showed no window"
    focus_top "$game"
    press_until_ended Escape 3
    echo "ok: $how during a 3-s cue ended the game after the cue, and the next start got a window"
done
