#!/bin/bash
# The real game, in a real window under Xvfb, through its sound server's faults (the server
# as in server.sh: PulseAudio, or with --server pipewire PipeWire), the sink's monitor
# recorded with parec:
#   - the server killed while the game is idle, a cue tried meanwhile, the server started
#     again: the next cue is heard, whole;
#   - the server stopped (SIGSTOP) while the game is idle: «новое слово» shows its length box
#     and the window paints the new word while the server is still stopped, and a wrong
#     word's box comes after its cue while it still is; once it goes on, a cue is heard;
#   - the game ended (Esc on the window) while the new word's cue still sounds: the end of
#     the sound at the server is the game's fade, whole, with nothing above 10 kHz louder
#     than END_BAND_GOAL.
# Prints what it measured; with --check it fails on the first fault.
#
#   server_faults.sh GAME-DIR [--check] [--server pulseaudio|pipewire] [--only PHASE]
# PHASE is outage, stop or end; without --only, all three run, in that order, in one game.
here=$(dirname "$0")
. "$here/../real_window/lib.sh"
shift
SERVER=pulseaudio
CHECK=""
ONLY=""
while [ $# -gt 0 ]; do
    case $1 in
    --check) CHECK=--check; shift ;;
    --only) ONLY=$2; shift 2 ;;
    --server) SERVER=$2; shift 2 ;;
    *) fail "unknown option $1" ;;
    esac
done

# A fade that reaches the server whole reads about -120 dBFS above 10 kHz (end_of_sound.py);
# a cue cut dead -77 to -95, its fade cut after 2.5 ms -68 to -89.
END_BAND_GOAL=-100
# However long a stopped server is waited for: far beyond any box's coming on a loaded
# machine, and the server stays stopped until then, so a window that waited on it shows
# no box before.
STOPPED_FOR=150 # tenths of a second

. "$here/server.sh"
trap 'stop_sound_server; cleanup' EXIT

start_xvfb
prepare_dirs
start_sound_server
export SDL_AUDIODRIVER=pulseaudio
sound=$WORK/program/sound
# The new word's cue eight times over (7.2 s), so that the game surely ends while it sounds.
cp "$sound/new.wav" "$WORK/new-once.wav"
sox $(for _ in 1 2 3 4 5 6 7 8; do echo "$WORK/new-once.wav"; done) "$sound/new.wav"

now() {
    date +%s.%N
}
ms_since() {
    awk -v s="$1" -v n="$(now)" 'BEGIN {printf "%.0f", 1000 * (n - s)}'
}
# The game's streams on the server.
streams() {
    pactl list short sink-inputs 2>/dev/null
}
no_stream() {
    [ -z "$(streams)" ]
}
cue_heard() { # find_cue.py's verdict on cue $1 after time $2 in recording $3
    python3 "$here/find_cue.py" "$3" "$sound/$1" "$2"
}
# «ход», its cue looked for in recording $1 (up to 5 s), and the letter box closed again;
# false when the cue was not heard.
move_once() {
    at=$(now)
    click_button "$window" 157 122 # «ход»: sound.wav, then the letter box
    wait_box "$game" 100 >/dev/null || fail "no box for the letter"
    heard() { verdict=$(cue_heard sound.wav "$at" "$1"); }
    result=0
    poll 50 heard "$1" || result=1
    focus_top "$game"
    xdotool key Escape
    wait_no_box "$game" 100 || fail "the letter box did not close"
    return $result
}
# The move's cue heard whole in recording $1 ($2 tells when). A cue that comes while the
# device is still being opened, as the server has only just come back, waits for it 40 ms
# and no more: on a loaded machine the server's first answers may take longer, and that
# one cue is then silence by design. So the move is tried up to three times.
move_heard() {
    for try in 1 2 3; do
        if move_once "$1"; then
            echo "$2: the move's cue, try $try: $verdict"
            return 0
        fi
        echo "$2: the move's cue, try $try, not heard: $verdict"
    done
    missed "$2: the move's cue was not heard"
}
new_word() { # «новое слово», its box waited for up to $1 tenths of a second
    click_button "$window" 55 160
    wait_box "$game" "$1" >/dev/null
}
close_box() {
    focus_top "$game"
    xdotool key Return
    wait_no_box "$game" 100 || fail "the box did not close"
}

phase() {
    [ -z "$ONLY" ] || [ "$ONLY" = "$1" ]
}

start_game
[ -n "$window" ] || fail "the game showed no window"
REC=$WORK/monitor-1.raw
start_recording "$REC"

if phase outage; then
    # The server killed while the game is idle; a cue meanwhile is silence, and costs
    # nothing: its box comes as it would with the server.
    stop_recording
    kill_sound_server
    at=$(now)
    new_word 100 || missed "with the server killed, «новое слово» showed no box"
    echo "server killed: click to the length box: $(ms_since "$at") ms"
    close_box
    start_sound_server
    REC=$WORK/monitor-2.raw
    start_recording "$REC"
    move_heard "$REC" "server started again"
fi

if phase stop; then
    # The server stopped while the game is idle: no stream of the game is left on it.
    poll 100 no_stream || fail "the game's stream stayed after its cue: $(streams)"
    import -window "$window" gray:"$WORK/before.gray"
    signal_sound_server STOP
    at=$(now)
    new_word "$STOPPED_FOR" || missed "with the server stopped, «новое слово» showed no box"
    echo "server stopped: click to the length box: $(ms_since "$at") ms"
    close_box
    # The window has painted the new word's mask.
    import -window "$window" gray:"$WORK/after.gray"
    ! cmp -s "$WORK/before.gray" "$WORK/after.gray" ||
        missed "with the server stopped the window did not paint the new word"
    at=$(now)
    say_wrong_word "server stopped: " # a synchronous cue of 1 s
    wait_box "$game" "$STOPPED_FOR" >/dev/null ||
        missed "with the server stopped, no box came after the wrong word"
    echo "server stopped: the wrong word's answer to its box, after a cue of 1 s: $(ms_since "$at") ms"
    close_box
    signal_sound_server CONT
    poll 100 server_answers || fail "$SERVER did not go on: $(sound_server_logs)"
    move_heard "$REC" "server going on again"
fi

if ! phase end; then
    focus_top "$game"
    press_until_ended Escape 3
    echo "ok: the game's sound came through $SERVER's faults"
    exit 0
fi
# The game ended while the new word's cue sounds, on a fresh stream.
poll 100 no_stream || fail "the game's stream stayed after its cue: $(streams)"
at=$(now)
new_word 100 || fail "no box with the word's length"
close_box
focus_top "$game"
esc=$(now)
xdotool key Escape
wait_exit "$game" 15 || fail "the game did not end on Esc"
GAME_PIDS=""
echo "Esc to the game's end, while the new word's cue sounds: $(ms_since "$esc") ms"
[ "$(ms_since "$at")" -lt 7000 ] || missed "the game ended after the new word's cue, not during it"
sleep 0.3 # what the server still plays, recorded
stop_recording
end=$(python3 "$here/end_of_sound.py" "$REC" "$at") || fail "no sound: $end"
echo "the end of the sound: $end"
band=${end#end_above_10khz_db }
band=${band%% *}
awk -v b="$band" -v g="$END_BAND_GOAL" 'BEGIN {exit !(b <= g)}' ||
    missed "the end is a click: $band dBFS above 10 kHz, over $END_BAND_GOAL"
echo "ok: the game's sound came through $SERVER's faults"
