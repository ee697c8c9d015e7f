#!/bin/bash
# Plays the real game, in a real window under Xvfb, against a sound server of its own, in a
# private runtime directory: PulseAudio (`pulseaudio -n`, a null sink and the native protocol
# only), or with --server pipewire PipeWire as GNOME runs it (pipewire, wireplumber and
# pipewire-pulse, on a session bus of their own, with a null sink). The sink's monitor is
# recorded with parec. Prints what it measured; with --check it fails when a figure misses
# its goal:
#   - the new word's cue arrives at the server, its samples those of new.wav;
#   - 3 s after a cue the game holds no stream that runs, and the sink is idle;
#   - the game's threads together wake at most twice a second while no cue sounds;
#   - the mixer shows the stream as the game's: its name, its icon (APP-ID), a Russian
#     stream name and the role of a game's sounds.
#
#   play_against_server.sh GAME-DIR APP-ID [--check] [--server pulseaudio|pipewire]
here=$(dirname "$0")
. "$here/../real_window/lib.sh"
APP_ID=$2
shift 2
CHECK=""
SERVER=pulseaudio
while [ $# -gt 0 ]; do
    case $1 in
    --check) CHECK=--check; shift ;;
    --server) SERVER=$2; shift 2 ;;
    *) fail "unknown option $1" ;;
    esac
done

# The goals.
IDLE_WAKEUPS_GOAL=2

. "$here/server.sh"
trap 'stop_sound_server; cleanup' EXIT

start_xvfb
prepare_dirs
start_sound_server
export SDL_AUDIODRIVER=pulseaudio
# A synchronous cue long enough to be measured: a wrong word's, 3 s.
sox -n -r 44100 -b 16 -c 1 "$WORK/program/sound/slwhist.wav" synth 3 sine 440 fade 0.01 3 0.01 vol 0.1

# Wake-ups of the game's threads, all and the main one, over $1 seconds.
wakeups() {
    python3 "$here/wakeups.py" "$game" "$1"
}
# The game's streams on the server, each "index state" (RUNNING or CORKED).
streams() {
    pactl list sink-inputs | awk '/^Sink Input #/ {i = $3} /Corked: yes/ {print i, "CORKED"}
        /Corked: no/ {print i, "RUNNING"}'
}
# Property $1 of the game's stream, as the mixer reads it.
stream_property() {
    pactl list sink-inputs | sed -n "s/^\t*$1 = \"\(.*\)\"\$/\1/p" | head -n 1
}
sink_state() {
    pactl list short sinks | awk '$2 == "kvarlin" {print $NF}'
}
now() {
    date +%s.%N
}

start_game
[ -n "$window" ] || fail "the game showed no window"
sleep 3 # the measurement's window: the idle game 3 to 8 s after its start
idle=$(wakeups 5)
echo "idle, 3-8 s after start: wake-ups a second: $idle"
echo "  streams: $(streams | tr '\n' ' ') sink: $(sink_state)"
[ "$(echo "$idle" | awk 'NR == 1 {print ($2 <= goal)}' goal=$IDLE_WAKEUPS_GOAL)" = 1 ] ||
    missed "idle wake-ups over $IDLE_WAKEUPS_GOAL a second: $idle"

start_recording "$WORK/monitor.raw"
# find_cue.py's verdict on cue $1 (a file in sound/), the first sound after time $2, in the
# recording so far.
cue_heard() {
    python3 "$here/find_cue.py" "$WORK/monitor.raw" "$WORK/program/sound/$1" "$2" >/dev/null
}
clicked=$(now)
click_button "$window" 55 160 # «новое слово»: new.wav, then the length box
wait_box "$game" 50 >/dev/null || fail "no box with the word's length"
# The measurement: the move's cue comes about 1.4 s after the first, while a stream that a
# cue has just used may still be about.
sleep 1.2
focus_top "$game"
xdotool key Return
wait_no_box "$game" 50 || fail "the length box did not close"

later=$(now)
click_button "$window" 157 122 # «ход»: sound.wav, then the letter box
wait_box "$game" 50 >/dev/null || fail "no box for the letter"
# The cue whole at the server before the next one may start (missed below if it never is).
poll 30 cue_heard sound.wav "$later" || true
focus_top "$game"
xdotool key Escape
wait_no_box "$game" 50 || fail "the letter box did not close"

say_wrong_word "" # its 3-s cue holds the game
# The stream as the mixer shows it, read as soon as it runs (on a loaded machine the cue
# may be over by the end of the count of wake-ups below).
running() { streams | grep -q RUNNING; }
poll 30 running || true
echo "  streams: $(streams | tr '\n' ' ') sink: $(sink_state)"
for expected in "application.name=Кварлин слов" "application.icon_name=$APP_ID" \
    "media.name=Звуки игры" "media.role=game"; do
    key=${expected%%=*}
    value=$(stream_property "$key")
    echo "  $key: $value"
    [ "$value" = "${expected#*=}" ] || missed "the stream's $key is «$value», not «${expected#*=}»"
done
during=$(wakeups 2)
echo "during a synchronous cue: wake-ups a second: $during"
wait_box "$game" 50 >/dev/null || fail "no box after the wrong word's cue"
cue_ended=$(now)
focus_top "$game"
xdotool key Return
wait_no_box "$game" 50 || fail "the wrong word's box did not close"
# The measurement's mark: 3 s after the cue's end.
sleep "$(awk -v e="$cue_ended" -v n="$(now)" 'BEGIN {d = e + 3 - n; print (d > 0 ? d : 0)}')"
held=$(streams)
echo "3 s after the cue: streams: $(echo "$held" | tr '\n' ' ') sink: $(sink_state)"
if echo "$held" | grep -q RUNNING; then
    missed "3 s after the cue the game still holds a running stream"
fi
idle=$(wakeups 5)
echo "idle, 3-8 s after the cue: wake-ups a second: $idle"
[ "$(echo "$idle" | awk 'NR == 1 {print ($2 <= goal)}' goal=$IDLE_WAKEUPS_GOAL)" = 1 ] ||
    missed "idle wake-ups over $IDLE_WAKEUPS_GOAL a second after a cue: $idle"

again=$(now)
click_button "$window" 157 122 # «ход» once more, after the idle time
wait_box "$game" 50 >/dev/null || fail "no box for the letter"
poll 30 cue_heard sound.wav "$again" || true # the recording holds the whole cue
focus_top "$game"
xdotool key Escape
wait_no_box "$game" 50 || fail "the letter box did not close"

stop_recording
echo "clicks at $clicked $later $again" >"$WORK/monitor.raw.clicks"
[ -z "${KVARLIN_KEEP_RECORDING:-}" ] || cp "$WORK"/monitor.raw* "$KVARLIN_KEEP_RECORDING"/
sound=$WORK/program/sound
first=$(python3 "$here/find_cue.py" "$WORK/monitor.raw" "$sound/new.wav" "$clicked") ||
    missed "the new word's cue did not arrive as new.wav: $first"
echo "first cue (new.wav), click to the first sample at the server: $first"
second=$(python3 "$here/find_cue.py" "$WORK/monitor.raw" "$sound/sound.wav" "$later") ||
    missed "the move's cue did not arrive as sound.wav: $second"
echo "later cue (sound.wav, 1.4 s after the first): $second"
third=$(python3 "$here/find_cue.py" "$WORK/monitor.raw" "$sound/sound.wav" "$again") ||
    missed "the move's cue did not arrive as sound.wav: $third"
echo "later cue (sound.wav, after 8 s of silence): $third"

focus_top "$game"
press_until_ended Escape 3
echo "ok: the game played against its own $SERVER"
