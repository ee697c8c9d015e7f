# Shared by the real-window checks: a private Xvfb display, a fresh copy of the program
# directory, fresh HOME, TMPDIR and runtime directories, and traps that end everything
# these scripts started.
set -eu

GAME_SOURCE_DIR=$1 # the staged program directory: kvarlin, words.dat, sound/

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kvarlin-real-window.XXXXXX")
XVFB_PID=""
GAME_PIDS=""
HELPER_PIDS="" # a window manager, a session bus

cleanup() {
    for pid in $GAME_PIDS; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for pid in $HELPER_PIDS; do
        kill "$pid" 2>/dev/null || true
    done
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$(dirname "$0")/../support/play_lock.sh"
take_play_lock 120

# Runs "$@" again and again until it succeeds, for at most $1 tenths of a second by the
# clock (however slow each try is on a loaded machine); false once the deadline has passed.
poll() {
    deadline=$(($(date +%s%N) / 100000000 + $1))
    shift
    until "$@"; do
        [ "$(($(date +%s%N) / 100000000))" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# Xvfb on the first free display from :10 up, so that parallel tests never meet; $@ are
# further options for the server (e.g. -dpi 96); XVFB_SCREEN sets another screen size. A
# display is taken when its lock file in /tmp is, by a test in any network namespace: the
# server's abstract socket is seen only in its own namespace, and -displayfd, which goes by
# that socket and takes no lock, would give every test :0 and one keymap file to share.
start_xvfb() {
    local number deadline
    for number in $(seq 10 299); do
        # -noreset: a game that ends would otherwise reset the server, and the next one to
        # start meanwhile could not connect.
        Xvfb ":$number" -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset "$@" \
            >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        deadline=$(($(date +%s) + 20))
        while kill -0 "$XVFB_PID" 2>/dev/null; do
            # The display is this test's once the lock file names its server; before that,
            # a client could reach another test's server on it through /tmp/.X11-unix.
            if [ "$( { tr -d ' ' <"/tmp/.X$number-lock"; } 2>/dev/null)" = "$XVFB_PID" ] &&
                DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$number"
                return 0
            fi
            [ "$(date +%s)" -lt "$deadline" ] ||
                fail "Xvfb on :$number did not answer within 20 s: $(tail -n 3 "$WORK/xvfb.log")"
            sleep 0.05
        done
        wait "$XVFB_PID" || true
        XVFB_PID=""
        grep -q "already active for display" "$WORK/xvfb.log" ||
            fail "Xvfb did not start on :$number: $(tail -n 3 "$WORK/xvfb.log")"
    done
    fail "no free X display from :10 to :299"
}

# openbox on the test's display (after prepare_dirs): a window manager gives the keyboard
# back to the window when a box closes, as every desktop does.
start_openbox() {
    openbox >"$WORK/openbox.log" 2>&1 &
    HELPER_PIDS="$HELPER_PIDS $!"
    poll 100 wm_running || fail "openbox did not start: $(cat "$WORK/openbox.log")"
}

# True once a window manager runs on the display.
wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Fails unless the X server repeats a held key, as a player's does: xev counts the presses
# of a key held down for a second.
check_key_repeat() {
    xev -name kvarlin-key-repeat -event keyboard >"$WORK/xev.txt" 2>&1 &
    xev_pid=$!
    xev_window=$(timeout 20 xdotool search --sync --name kvarlin-key-repeat | head -n 1)
    xdotool windowactivate --sync "$xev_window" 2>/dev/null || xdotool windowfocus --sync "$xev_window"
    xdotool keydown a
    sleep 1
    xdotool keyup a
    poll 50 key_released "$WORK/xev.txt" || fail "xev saw no release of the held key"
    kill "$xev_pid"
    wait "$xev_pid" 2>/dev/null || true
    presses=$(grep -c '^KeyPress' "$WORK/xev.txt" || true)
    [ "$presses" -ge 5 ] || fail "the X server does not repeat a held key ($presses presses in 1 s)"
}

# True once xev's log $1 ends with the held key's release.
key_released() {
    grep '^Key' "$1" | tail -n 1 | grep -q '^KeyRelease'
}

# GNOME's session sets mutter's attach-modal-dialogs through gnome-shell's schema override;
# the same override, compiled into a folder of the test's own (after prepare_dirs), whose
# path it prints: mutter reads it with GSETTINGS_SCHEMA_DIR and XDG_CURRENT_DESKTOP=GNOME.
gnome_schemas() {
    local schemas="$WORK/schemas"
    mkdir -p "$schemas"
    cp /usr/share/glib-2.0/schemas/org.gnome.mutter.gschema.xml "$schemas/"
    printf '[org.gnome.mutter:GNOME]\nattach-modal-dialogs=true\n' \
        >"$schemas/90_gnome.gschema.override"
    glib-compile-schemas "$schemas"
    echo "$schemas"
}

# A session bus of the test's own (after prepare_dirs), as in a desktop session; $1, if
# given, is the bus's configuration file. The game and everything started after it use it.
start_session_bus() {
    config=--session
    [ -z "${1:-}" ] || config=--config-file=$1
    # The play lock's descriptor stays behind: neither the bus nor what it starts holds it.
    dbus-daemon "$config" --fork --nosyslog --print-address=3 --print-pid=4 \
        3>"$WORK/bus.address" 4>"$WORK/bus.pid" 9>&-
    DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
    HELPER_PIDS="$HELPER_PIDS $(cat "$WORK/bus.pid")"
}

# The session bus, and on it the accessibility bus, before the game starts: the game's
# window and boxes can then be read as a screen reader reads them.
start_accessibility_bus() {
    start_session_bus
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null || fail "no accessibility bus"
}

# Starts the game as start_game does, under a window manager, and gives its window the
# keyboard.
start_game_active() {
    start_game "$@"
    [ -n "$window" ] || fail "the game showed no window"
    xdotool windowactivate --sync "$window"
}

# Waits up to 5 s for a box of the game and gives it the keyboard, as a player's click on it
# would; its id is in $box. $1 names what should have brought it.
box_up() {
    box=$(wait_box "$game" 50) || fail "$1 brought no box"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
}

# What a screen reader is told of process $1's texts, one a line: «label: …» for every
# status line and box text, «field: …» for the word field.
accessible_texts() {
    /usr/bin/python3 "$(dirname "$0")/screen_reader.py" texts "$1"
}

# True when process $1's texts hold the line $2; they are in $texts.
has_text() {
    texts=$(accessible_texts "$1")
    grep -qxF "$2" <<<"$texts"
}

# Waits up to $2 tenths of a second until process $1's texts hold the line $3.
wait_text() {
    poll "$2" has_text "$1" "$3"
}

# A letter of the word $1 that process $game's word field still hides.
hidden_letter() {
    local field i
    field=$(accessible_texts "$game" | sed -n 's/^field: //p')
    for ((i = 0; i < ${#1}; i++)); do
        if [ "${field:$i:1}" = "*" ]; then
            echo "${1:$i:1}"
            return 0
        fi
    done
    fail "the field «$field» hides no letter"
}

# What a check that measures does with a figure that misses its goal: with CHECK=--check it
# fails, else it says so and goes on.
missed() {
    if [ "$CHECK" = --check ]; then
        fail "$*"
    fi
    echo "missed: $*"
}

# A program directory of its own, and empty HOME, TMPDIR and runtime directories.
prepare_dirs() {
    [ -x "$GAME_SOURCE_DIR/kvarlin" ] && [ -f "$GAME_SOURCE_DIR/words.dat" ] ||
        fail "$GAME_SOURCE_DIR holds no game with its words.dat; build it first"
    mkdir -p "$WORK/program" "$WORK/home" "$WORK/tmp" "$WORK/runtime"
    chmod 700 "$WORK/runtime"
    cp -a "$GAME_SOURCE_DIR"/. "$WORK/program/"
    export HOME="$WORK/home" TMPDIR="$WORK/tmp" XDG_RUNTIME_DIR="$WORK/runtime"
    unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
    # No session bus: the one-copy socket decides (a test that wants the bus sets it again).
    unset DBUS_SESSION_BUS_ADDRESS
    export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
}

listing() {
    (cd "$1" && find . -printf '%p %y %s %T@ %m\n' | LC_ALL=C sort)
}

# Everything in HOME, TMPDIR and the runtime directory but the toolkit's font cache.
stray_files() {
    (cd "$WORK" && find home tmp runtime -mindepth 1 \
        ! -path 'home/.cache' ! -path 'home/.cache/fontconfig' ! -path 'home/.cache/fontconfig/*' \
        -print | LC_ALL=C sort)
}

# The first visible window of a process, waited for up to 20 s.
window_of() {
    timeout 20 xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

# Points at the newest visible window of process $1 (the box on top, if one is open) and
# gives it the keyboard: there is no window manager to do so.
focus_top() {
    top=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -n 1)
    if [ -n "$top" ]; then
        xdotool mousemove --window "$top" 8 8 2>/dev/null || true
        xdotool windowfocus "$top" 2>/dev/null || true
    fi
}

# True once process $1 has ended or no longer shows window $2.
top_gone() {
    ended "$1" || ! xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -qx "$2"
}

# Starts the copied game with arguments $@; its pid is in $game and its first window (or
# box) in $window.
start_game() {
    "$WORK/program/kvarlin" "$@" >"$WORK/out.txt" 2>&1 &
    game=$!
    GAME_PIDS=$game
    window=$(window_of "$game") || true
}

# The visible windows of process $1 other than its main window $window: its boxes.
boxes_of() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$window" || true
}

# True when process $1 shows a box; the newest is in $found.
has_box() {
    found=$(boxes_of "$1" | tail -n 1)
    [ -n "$found" ]
}

# Waits up to $2 tenths of a second for a box of process $1, and prints its id.
wait_box() {
    poll "$2" has_box "$1" && echo "$found"
}

# True when process $1 shows no box.
no_box() {
    [ -z "$(boxes_of "$1")" ]
}

# Waits up to $2 tenths of a second until process $1 shows no box.
wait_no_box() {
    poll "$2" no_box "$1"
}

# True once process $1 no longer shows box $2.
box_closed() {
    ! boxes_of "$1" | grep -qx "$2"
}

# Waits up to $3 tenths of a second until box $2 of process $1 has closed.
wait_box_closed() {
    poll "$3" box_closed "$1" "$2"
}

# Clicks at ($2, $3) of window $1's client area, below its menu bar: the client area is the
# bottom 210 pixels of the window.
click_button() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" "$2" $(($3 + HEIGHT - 210)) click 1
}

# Fails unless the program directory still reads as listing $1 and the game left nothing
# in HOME, TMPDIR or the runtime directory.
check_nothing_written() {
    after=$(listing "$WORK/program")
    [ "$1" = "$after" ] || fail "the program directory changed:
$(diff <(echo "$1") <(echo "$after"))"
    stray=$(stray_files)
    [ -z "$stray" ] || fail "the game left files behind:
$stray"
}

# Presses key $1 up to $2 times, into the box on top or the window of the game ($game), until
# the game has ended; each press may first close a box.
press_until_gone() {
    for _ in $(seq 1 "$2"); do
        ! ended "$game" || break
        focus_top "$game"
        pressed_on=$top
        xdotool key "$1" 2>/dev/null || true
        # The press has acted once the window it went to is gone or the game has ended.
        poll 20 top_gone "$game" "$pressed_on" || true
    done
}

# press_until_gone, then waits up to 15 s for the end and takes its status.
press_until_ended() {
    press_until_gone "$1" "$2"
    wait_exit "$game" 15 || fail "the game did not end on $1"
    GAME_PIDS=""
}

# Waits up to $1 tenths of a second for a box of the game, types reply $2 (maybe none) into
# it, presses Return, and waits up to 15 s until that box has closed; false if no box came.
answer_within() {
    box=$(wait_box "$game" "$1") || return 1
    xdotool mousemove --window "$box" 8 8 windowfocus --sync "$box" 2>/dev/null || true
    if [ -n "$2" ]; then
        xdotool type --delay 20 "$2"
    fi
    xdotool key Return
    wait_box_closed "$game" "$box" 150 || fail "the box answered with «$2» stayed open"
}

# «скажу слово» with «xyz», never a word of the list: once its box has closed, the wrong
# word's cue plays. $1 opens the failure messages.
say_wrong_word() {
    click_button "$window" 263 160 # «скажу слово»
    answer_within 50 xyz || fail "$1«скажу слово» asked for no word"
}

# True once process $1 has ended: gone, or a zombie that its parent (this script) has not
# waited for yet.
ended() {
    [ "$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)" = Z ] || ! [ -e "/proc/$1" ]
}

# The clock in milliseconds.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Waits up to $2 seconds for process $1 to end; its exit status is in $EXIT_STATUS.
wait_exit() {
    poll $(($2 * 10)) ended "$1" || return 1
    EXIT_STATUS=0
    wait "$1" || EXIT_STATUS=$?
    return 0
}
