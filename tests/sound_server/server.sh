# Shared by the sound-server checks (sourced after tests/real_window/lib.sh and
# prepare_dirs): a sound server of their own in the private runtime directory, PulseAudio
# (`pulseaudio -n`, a null sink and the native protocol only) or PipeWire as GNOME runs it
# (pipewire, wireplumber and pipewire-pulse, on a session bus of their own, with a null
# sink), which can be killed, started again, stopped and let go on.
#
# $SERVER is pulseaudio or pipewire. $SOUND_PIDS are the server's programs, $BUS_PID the
# bus's daemon (PipeWire only).
SOUND_PIDS=""
BUS_PID=""
RECORD_PID=""

# The sink takes the cues' own format, so that nothing is resampled or mixed on the way.
SINK="sink_name=kvarlin rate=44100 channels=1 format=s16le"

server_answers() {
    pactl info >/dev/null 2>&1
}

sound_server_logs() {
    cat "$WORK"/server*.log 2>/dev/null | tail -n 20
}

start_server_program() {
    "$1" >>"$WORK/server-$1.log" 2>&1 &
    SOUND_PIDS="$! $SOUND_PIDS"
}

# Starts the server and waits (up to 10 s) until it answers with its null sink, the default.
start_sound_server() {
    SOUND_PIDS=""
    case $SERVER in
    pulseaudio)
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
            -L "module-native-protocol-unix auth-anonymous=1" -L "module-null-sink $SINK" \
            >>"$WORK/server.log" 2>&1 &
        SOUND_PIDS=$!
        poll 100 server_answers || fail "pulseaudio did not start: $(sound_server_logs)"
        ;;
    pipewire)
        if [ -z "$BUS_PID" ]; then
            # The graph at the cues' rate: at its default, 48 kHz, the sink's input is resampled.
            mkdir -p "$HOME/.config/pipewire/pipewire.conf.d"
            echo 'context.properties = { default.clock.rate = 44100 }' \
                >"$HOME/.config/pipewire/pipewire.conf.d/rate.conf"
            dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
                3>"$WORK/bus" 4>"$WORK/bus.pid" >/dev/null
            BUS_PID=$(cat "$WORK/bus.pid")
            export DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus")
        fi
        # The session manager and the PulseAudio server are PipeWire's clients: they start once
        # its socket is there. The default sink is kept in the manager's "default" metadata.
        start_server_program pipewire
        graph_answers() { timeout 5 pw-cli info 0 >/dev/null 2>&1; }
        poll 100 graph_answers || fail "pipewire did not start: $(sound_server_logs)"
        start_server_program wireplumber
        # The folder of the PulseAudio socket, made before pipewire-pulse looks for it: pactl,
        # asking meanwhile whether the server answers, makes it too, and pipewire-pulse, which
        # first looks and then makes it, fails when the folder comes between the two.
        mkdir -p -m 0700 "$XDG_RUNTIME_DIR/pulse"
        start_server_program pipewire-pulse
        poll 100 server_answers || fail "pipewire-pulse did not start: $(sound_server_logs)"
        default_metadata() { pw-metadata -n default 2>/dev/null | grep -q 'Found "default"'; }
        poll 100 default_metadata || fail "wireplumber did not start: $(sound_server_logs)"
        pactl load-module module-null-sink "$SINK" >/dev/null
        pactl set-default-sink kvarlin
        ;;
    *) fail "no such sound server: $SERVER" ;;
    esac
    sink_there() { pactl list short sinks | grep -q kvarlin; }
    poll 100 sink_there || fail "$SERVER shows no null sink: $(sound_server_logs)"
}

# Records the sink's monitor into $1 (record.py) until stop_recording, and waits until the
# recording runs.
start_recording() {
    python3 "$here/record.py" kvarlin.monitor "$1" &
    RECORD_PID=$!
    recording() {
        [ -f "$1.times" ] && [ "$(wc -l <"$1.times")" -ge 10 ]
    }
    poll 100 recording "$1" || fail "the monitor records nothing"
}

stop_recording() {
    [ -z "$RECORD_PID" ] || { kill -TERM "$RECORD_PID" 2>/dev/null; wait "$RECORD_PID" 2>/dev/null; }
    RECORD_PID=""
}

# Kills the server's programs at once, as a crash does, and waits until they are gone.
kill_sound_server() {
    for pid in $SOUND_PIDS; do
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    SOUND_PIDS=""
    # pipewire-pulse, killed, leaves its socket, which it then will not take over again (on a
    # desktop the socket is systemd's, and stays); PulseAudio takes its own over.
    [ "$SERVER" != pipewire ] || rm -f "$XDG_RUNTIME_DIR/pulse/native"
}

# Stops (SIGSTOP) or lets go on (SIGCONT) every program of the server.
signal_sound_server() {
    for pid in $SOUND_PIDS; do
        kill "-$1" "$pid" 2>/dev/null || true
    done
}

stop_sound_server() {
    signal_sound_server CONT # the recording may wait on it
    stop_recording
    for pid in $SOUND_PIDS $BUS_PID; do # the session bus's daemon is no child of this shell
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    SOUND_PIDS=""
    BUS_PID=""
}
