#!/bin/bash
# The real game, in a real window under Xvfb, on a machine with no sound at all: no sound
# server in its runtime directory, and an ALSA that knows no device (an empty configuration),
# with SDL left to choose its driver. Its threads must not wake while it is idle, before its
# first cue and after it (SDL's ALSA driver looks for new cards ten times a second while it
# runs), and each «новое слово» shows its box; the time from the click to the box is
# measured for the first cue, which starts SDL's audio, and for a later one.
# Prints what it measured; with --check it fails when a figure misses its goal.
#
#   no_server.sh GAME-DIR [--check]
here=$(dirname "$0")
. "$here/../real_window/lib.sh"
CHECK=${2:-}

# Wake-ups a second of all the game's threads while idle. Nothing of the game's own wakes
# then; the goal leaves room for what a loaded machine makes a sleeping thread count (a
# stray switch when the kernel moves it), far under the ten a second of a driver that polls.
IDLE_WAKEUPS_GOAL=2

start_xvfb
prepare_dirs
unset SDL_AUDIODRIVER PULSE_SERVER
export PIPEWIRE_RUNTIME_DIR=$XDG_RUNTIME_DIR
: >"$WORK/asound.conf"
export ALSA_CONFIG_PATH=$WORK/asound.conf

now() {
    date +%s.%N
}
ms_since() {
    awk -v s="$1" -v n="$(now)" 'BEGIN {printf "%.0f", 1000 * (n - s)}'
}
idle_check() { # $1: when
    idle=$(python3 "$here/wakeups.py" "$game" 5)
    echo "idle, $1: wake-ups a second: $idle"
    [ "$(echo "$idle" | awk 'NR == 1 {print ($2 <= goal)}' goal=$IDLE_WAKEUPS_GOAL)" = 1 ] ||
        missed "idle wake-ups over $IDLE_WAKEUPS_GOAL a second, $1: $idle"
}
new_word() { # $1: which
    at=$(now)
    click_button "$window" 55 160
    wait_box "$game" 100 >/dev/null || fail "$1: «новое слово» showed no box"
    echo "$1: click to the length box: $(ms_since "$at") ms"
    focus_top "$game"
    xdotool key Return
    wait_no_box "$game" 100 || fail "the length box did not close"
}

start_game
[ -n "$window" ] || fail "the game showed no window"
sleep 3 # the measurement's window: the idle game 3 to 8 s after its start
idle_check "3-8 s after start"
new_word "first cue"
new_word "later cue"
sleep 2 # well past the cues, and whatever their tries for a device started
idle_check "after the cues"
focus_top "$game"
press_until_ended Escape 3
echo "ok: the game ran without any sound"
