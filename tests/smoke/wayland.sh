#!/bin/bash
# Plays the real program under a Wayland compositor, weston's headless backend, through
# Qt's Wayland platform (qt6-wayland), the way GNOME and KDE sessions run it by default:
#   - the window comes up on Wayland, with its fixed 312 × 210 client area;
#   - it has the game's own title bar, as wide as the window: the caption at the left, and at
#     the right the minimise and close signs and nothing more (Qt's own draws a maximise);
#   - without words.dat its box still shows, placed by the compositor, with a title bar that
#     holds its title and no button.
# weston runs with --debug, which lets weston-screenshooter take the pictures.
#
# usage: wayland.sh --game PROGRAM [--shot FILE.png] [--box-shot FILE.png]
set -euo pipefail

game=""
shot=""
box_shot=""
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --shot) shot="$2"; shift 2 ;;
        --box-shot) box_shot="$2"; shift 2 ;;
        *) echo "wayland.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -n "$game" ] || { echo "usage: wayland.sh --game PROGRAM [--shot FILE.png]" \
    "[--box-shot FILE.png]" >&2; exit 2; }

readonly CLIENT_W=312 CLIENT_H=210
readonly GREY='rgb(128,128,128)' # the window's background, set by start-up
readonly BACKGROUND='rgb(32,48,64)' # weston's, below

[ -x "$game" ] || { echo "FAIL: no program at $game" >&2; exit 1; }
program_dir=$(dirname "$(realpath "$game")")
# The temp folder $WORK, the clean-up and the play lock.
. "$(dirname "$0")/../real_window/lib.sh" "$program_dir"
refuse_if_a_copy_runs

fail() {
    echo "FAIL: $*" >&2
    for log in weston game; do
        if [ -s "$WORK/$log.log" ]; then
            echo "--- $log's output:" >&2
            tail -n 20 "$WORK/$log.log" >&2
        fi
    done
    exit 1
}
note() { echo "ok: $*"; }

for tool in weston weston-screenshooter convert flock; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
game_pid=""
stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=""
        GAME_PIDS=""
    fi
}

# The compositor on a socket of its own in a runtime directory of its own, on a plain
# background without a panel, so that only the game's window is grey.
mkdir -m 700 "$WORK/runtime" "$WORK/shots"
cat >"$WORK/weston.ini" <<INI
[core]
idle-time=0
[shell]
background-color=0xff203040
panel-position=none
startup-animation=none
close-animation=none
animation=none
INI
export XDG_RUNTIME_DIR="$WORK/runtime" WAYLAND_DISPLAY=kvarlin-wayland
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --debug \
    --socket="$WAYLAND_DISPLAY" --config="$WORK/weston.ini" >"$WORK/weston.log" 2>&1 &
weston_pid=$!
HELPER_PIDS="$HELPER_PIDS $weston_pid"
# True once weston's socket is open; fails at once if weston has ended.
weston_up() {
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && return 0
    ! ended "$weston_pid" || fail "weston did not start"
    return 1
}
poll 100 weston_up || fail "weston opened no socket within 10 s"
note "weston on $WAYLAND_DISPLAY"

# run_game DIR: the game copied into DIR, on Qt's Wayland platform only (no fallback to X11).
run_game() {
    (cd "$WORK" && exec env -u DISPLAY -u QT_SCALE_FACTOR -u QT_QPA_PLATFORMTHEME \
        -u XDG_CURRENT_DESKTOP QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy \
        "$1/kvarlin") >"$WORK/game.log" 2>&1 &
    game_pid=$!
    GAME_PIDS=$game_pid
}
# The width of what is not background in picture $1 (0 for none).
shown_width() {
    convert "$1" -fill black +opaque "$BACKGROUND" -fill white -opaque "$BACKGROUND" -negate \
        -trim -format '%w' info: 2>/dev/null || echo 0
}
# Takes a picture of the whole output into $1.
screenshot() {
    rm -f "$WORK/shots"/*.png
    (cd "$WORK/shots" && weston-screenshooter >/dev/null 2>&1) || return 1
    mv "$WORK/shots"/*.png "$1" 2>/dev/null
}
# The size and place of the grey area in picture $1, as W×H+X+Y. The opening drops thin
# grey strokes, such as the letters of an inactive title.
grey_area() {
    convert "$1" -fill black +opaque "$GREY" -fill white -opaque "$GREY" \
        -morphology Open Square:3 -trim -format '%wx%h%O' info: 2>/dev/null || true
}

# pixel PICTURE X Y: the colour of one pixel.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# The number of separate marks in picture $1 that are not of its ground colour $2.
marks() {
    convert "$1" -fill white +opaque "$2" -fill black -opaque "$2" \
        -define connected-components:verbose=true -connected-components 8 null: 2>/dev/null |
        grep -c 'gray(255)' || true
}
# outline PICTURE: the box, as W+LEFT+TOP, of what is not background in it: the one window.
outline() {
    convert "$1" -fill white +opaque "$BACKGROUND" -fill black -opaque "$BACKGROUND" \
        -bordercolor black -border 1 -trim -format '%w+%[fx:page.x-1]+%[fx:page.y-1]' info:
}
# check_title_bar PICTURE LEFT TOP WIDTH BUTTONS: the window whose top-left corner is at
# LEFT, TOP in the picture and WIDTH wide, outlined by one pixel, starts with a title bar of
# one ground colour as wide as the inside of the window, with marks in its left half (the
# caption) and BUTTONS marks in its right half (the buttons' signs: no other marks there).
check_title_bar() {
    local picture=$1 left=$2 top=$3 width=$4 buttons=$5
    local ground height=0 row inside=$(($4 - 2))
    ground=$(pixel "$picture" $((left + 2)) $((top + 2)))
    [ "$ground" != "$(pixel "$picture" "$left" $((top + 2)))" ] ||
        fail "no title bar: the colour at the window's top goes on to its edge ($ground)"
    # Its height: the ground colour down the inside of the window's left edge.
    while [ "$(pixel "$picture" $((left + 1)) $((top + 1 + height)))" = "$ground" ]; do
        height=$((height + 1))
        [ "$height" -lt 60 ] || fail "no title bar: $ground for 60 rows down the window"
    done
    [ "$height" -ge 12 ] || fail "the title bar is $height px high (ground $ground)"
    # Its width: the ground colour along its first row, from inside the window's left edge.
    row=$(convert "$picture" -crop "$((width + 20))x1+$((left - 10))+$((top + 1))" +repage \
        -fill white +opaque "$ground" -fill black -opaque "$ground" -bordercolor white \
        -border 1 -trim -format '%w%O' info:)
    [ "$row" = "${inside}+12+1" ] ||
        fail "the title bar is not the window's $inside px inside (ground $ground: $row)"
    convert "$picture" -crop "${inside}x${height}+$((left + 1))+$((top + 1))" +repage \
        "$WORK/bar.png"
    convert "$WORK/bar.png" -crop "$((inside / 2))x${height}+0+0" +repage "$WORK/bar_left.png"
    convert "$WORK/bar.png" -crop "$((inside - inside / 2))x${height}+$((inside / 2))+0" \
        +repage "$WORK/bar_right.png"
    [ "$(marks "$WORK/bar_left.png" "$ground")" -gt 0 ] || fail "the title bar shows no caption"
    local signs
    signs=$(marks "$WORK/bar_right.png" "$ground")
    [ "$signs" -eq "$buttons" ] ||
        fail "the title bar's right half shows $signs signs, not $buttons"
    note "title bar: ${inside}×$height in $ground, a caption and $buttons button(s)"
}

# True once the screen, pictured in $WORK/window.png, shows the client area, its size and
# place in $area; fails at once if the game has ended.
window_shown() {
    ! ended "$game_pid" || fail "the game ended on Wayland (another copy running?)"
    screenshot "$WORK/window.png" || return 1
    area=$(grey_area "$WORK/window.png")
    [[ "$area" == "${CLIENT_W}x${CLIENT_H}+"* ]]
}
# True once the screen shows nothing but the background, pictured in $WORK/empty.png.
screen_empty() {
    screenshot "$WORK/empty.png" && [ "$(shown_width "$WORK/empty.png")" -le 1 ]
}
# True once the screen, pictured in $WORK/box.png, shows something $width px wide; fails at
# once if the game has ended.
box_shown() {
    ! ended "$game_pid" || fail "the game ended without showing its box"
    screenshot "$WORK/box.png" || return 1
    width=$(shown_width "$WORK/box.png")
    [ "$width" -gt 1 ]
}

cp -a "$program_dir" "$WORK/program"
run_game "$WORK/program"
area=""
poll 200 window_shown ||
    fail "no ${CLIENT_W}×${CLIENT_H} client area on the screen (grey area: ${area:-none})"
grep -qi "could not connect\|failed to create\|xcb" "$WORK/game.log" &&
    fail "the game did not run on Wayland: $(cat "$WORK/game.log")"
note "the window is up on Wayland: client area $area"
# The window: the client area and the title bar inside an outline, nothing beside them.
IFS=+ read -r window_width window_left window_top <<<"$(outline "$WORK/window.png")"
IFS=+ read -r _ client_left _ <<<"$area"
[ "$window_width" -eq $((CLIENT_W + 2)) ] && [ "$client_left" -eq $((window_left + 1)) ] ||
    fail "the window is $window_width px wide from x $window_left, the client area from $client_left"
check_title_bar "$WORK/window.png" "$window_left" "$window_top" "$window_width" 2
if [ -n "$shot" ]; then
    mkdir -p "$(dirname "$shot")"
    cp "$WORK/window.png" "$shot"
    note "screenshot in $shot"
fi
stop_game

# Without words.dat the game says so in a box, which the compositor places; the window
# itself never shows.
poll 50 screen_empty || true
cp -a "$program_dir" "$WORK/no-words"
rm "$WORK/no-words/words.dat"
run_game "$WORK/no-words"
width=0
poll 200 box_shown || fail "no box about the missing word file"
note "the missing word file's box is up"
IFS=+ read -r box_width box_left box_top <<<"$(outline "$WORK/box.png")"
check_title_bar "$WORK/box.png" "$box_left" "$box_top" "$box_width" 0
if [ -n "$box_shot" ]; then
    mkdir -p "$(dirname "$box_shot")"
    cp "$WORK/box.png" "$box_shot"
    note "screenshot of the box in $box_shot"
fi
[[ "$(grey_area "$WORK/box.png")" != "${CLIENT_W}x${CLIENT_H}+"* ]] ||
    fail "the window showed beside the box"
stop_game
echo "PASS"
