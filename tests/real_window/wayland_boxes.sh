#!/bin/bash
# The length box under Wayland, where the compositor places every window itself: GNOME's
# mutter nested on a private X server (mutter --nested --wayland, with the GNOME session's
# attach-modal-dialogs) and weston on the same kind of server (its X11 backend). A click on
# «новое слово» (xdotool, into the compositor's X window) opens the box; on the screenshot
# the word field and the status lines show no pixel of the box's ground.
# Without the compositor the check is skipped (status 77).
#
# usage: wayland_boxes.sh PROGRAM_DIR mutter|weston [SHOT.png]
set -eu
compositor=$2
shot=${3:-}
for tool in "$compositor" convert import dbus-daemon glib-compile-schemas; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    { echo "SKIP: qt6-wayland is missing"; exit 77; }
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
start_session_bus
socket=kvarlin-wayland
case "$compositor" in
    mutter)
        schemas=$(gnome_schemas)
        GSETTINGS_SCHEMA_DIR=$schemas XDG_CURRENT_DESKTOP=GNOME mutter --nested --wayland \
            --no-x11 --wayland-display="$socket" >"$WORK/compositor.log" 2>&1 &
        ;;
    weston)
        weston --backend=x11-backend.so --width=1024 --height=768 --use-pixman \
            --socket="$socket" >"$WORK/compositor.log" 2>&1 &
        ;;
    *) fail "unknown compositor $compositor" ;;
esac
compositor_pid=$!
trap 'kill "$compositor_pid" 2>/dev/null || true; wait "$compositor_pid" 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$compositor_pid" 2>/dev/null || fail "$compositor did not start: $(tail -5 "$WORK/compositor.log")"
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "$compositor opened no Wayland socket"
sleep 1

env -u DISPLAY WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$WORK/program/kvarlin" \
    >"$WORK/out.txt" 2>&1 &
game=$!
GAME_PIDS=$game
# The game's client area, grey (128, 128, 128), 312 × 210: its place on the screen.
grey_area() {
    convert "$1" -fill black +opaque 'rgb(128,128,128)' -fill white -opaque 'rgb(128,128,128)' \
        -morphology Open Square:3 -trim -format '%wx%h%O' info: 2>/dev/null || true
}
area=""
for _ in $(seq 40); do
    kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$WORK/out.txt")"
    import -window root "$WORK/window.png"
    area=$(grey_area "$WORK/window.png")
    [[ "$area" == 312x210+* ]] && break
    sleep 0.5
done
[[ "$area" == 312x210+* ]] || fail "no 312×210 client area on the screen (${area:-none})"
IFS=+ read -r _ left top <<<"$area"
xdotool mousemove $((left + 55)) $((top + 160))
sleep 0.3
xdotool click 1
# The box's ground, Qt's window colour; the client area's status lines and word field
# (from 19 to 98 pixels down, 16 to 297 across) must show none of it.
ground='rgb(239,239,239)'
# Screenshots until the box is drawn, for up to 20 s (a sanitizer build on a busy machine
# is slow to draw it).
box_drawn() {
    import -window root "$WORK/box.png"
    boxed=$(convert "$WORK/box.png" -fill black +opaque "$ground" -fill white -opaque "$ground" \
        -format '%[fx:mean*w*h]' info:)
    [ "${boxed%.*}" -gt 500 ]
}
poll 200 box_drawn || fail "no box on the screen after «новое слово» ($boxed pixels of its ground)"
[ -z "$shot" ] || cp "$WORK/box.png" "$shot"
covered=$(convert "$WORK/box.png" -crop "282x80+$((left + 16))+$((top + 19))" +repage \
    -fill black +opaque "$ground" -fill white -opaque "$ground" -format '%[fx:mean*w*h]' info:)
[ "${covered%.*}" -eq 0 ] ||
    fail "under $compositor the box covers the word or the status lines ($covered pixels)"
echo "ok: under $compositor the length box leaves the word and the status lines in sight"
