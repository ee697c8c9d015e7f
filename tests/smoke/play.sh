#!/bin/bash
# Plays the real program on a private X server, the way a player would:
#   - the window appears with its title, quotes included, and a fixed client area of
#     312 × 210 pixels below the menu bar;
#   - a second copy started meanwhile ends at once, with status 0 and no window;
#   - a click on «новое слово» shows the box «Игра» with the word's length, and the word's
#     cue is heard (the game found words.dat and sound/ beside itself);
#   - Return closes the box, Esc ends the program with status 0.
#
# usage: play.sh --game PROGRAM [--cwd DIR] [--shot FILE.png] [--window-shot FILE.png]
#   --cwd          the working directory the game is started from (default: a fresh empty one)
#   --shot         where to write a screenshot of the screen taken while the box is shown
#   --window-shot  where to write a picture of the window with the word in play, box closed
set -euo pipefail

game=""
workdir=""
shot=""
window_shot=""
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$2"; shift 2 ;;
        --cwd) workdir="$2"; shift 2 ;;
        --shot) shot="$2"; shift 2 ;;
        --window-shot) window_shot="$2"; shift 2 ;;
        *) echo "play.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -n "$game" ] || { echo "usage: play.sh --game PROGRAM [--cwd DIR] [--shot FILE.png]" \
    "[--window-shot FILE.png]" >&2; exit 2; }

readonly TITLE='^"Кварлин слов"$'
readonly BOX_TITLE='^Игра$'
readonly CLIENT_W=312 CLIENT_H=210
# «новое слово» in the client area: left 8, top 151, 94 × 19 pixels.
readonly BUTTON_X=$((8 + 94 / 2)) BUTTON_Y=$((151 + 19 / 2))

# The private X server, the temp folder $WORK, the clean-up and the play lock.
. "$(dirname "$0")/../real_window/lib.sh" "$(dirname "$game")"
refuse_if_a_copy_runs

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/game.log" ]; then
        echo "--- the game's output:" >&2
        cat "$WORK/game.log" >&2
    fi
    exit 1
}
note() { echo "ok: $*"; }

for tool in Xvfb xdotool xwininfo xprop import flock; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
[ -x "$game" ] || fail "no program at $game"
game=$(realpath -s "$game")

# A private X server at 96 dpi, on a display number that it picks itself among the free ones.
start_xvfb -dpi 96
note "X server on $DISPLAY"

# The game on that server: Qt's X11 platform at 96 dpi, SDL's disk driver writing what would
# be heard into a file, and the player's working directory.
[ -n "$workdir" ] || { workdir="$WORK/cwd"; mkdir "$workdir"; }
mkdir -m 700 "$WORK/runtime"
# run_game NAME [PREFIX...]: the game, run through PREFIX (e.g. timeout), its cues in $WORK/NAME.raw.
run_game() {
    local name="$1"
    shift
    (cd "$workdir" && exec "$@" env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS \
        -u QT_ENABLE_HIGHDPI_SCALING -u QT_FONT_DPI -u QT_QPA_PLATFORMTHEME \
        QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/runtime" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/$name.raw" "$game")
}

count_windows() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l || true; }
# Whether the file holds any sample that is not silence.
sounded() { [ -s "$1" ] && [ -n "$(tr -d '\0' <"$1" | head -c 1)" ]; }
no_box_shown() { [ "$(count_windows "$BOX_TITLE")" -eq 0 ]; }
# True once the game's window is up, its id in $window; fails at once if a box «Игра» comes
# up instead or the game ends.
window_shown() {
    window=$(xdotool search --onlyvisible --name "$TITLE" 2>/dev/null || true)
    [ -z "$window" ] || return 0
    no_box_shown || fail "a box «Игра» came up instead of the window: words.dat not found?"
    ! ended "$game_pid" || fail "the game ended before it showed its window"
    return 1
}
# True once a box «Игра» is up, its id in $box, or the game has ended.
box_shown() {
    box=$(xdotool search --onlyvisible --name "$BOX_TITLE" 2>/dev/null || true)
    [ -n "$box" ] || ended "$game_pid"
}

game_pid=""
run_game first >"$WORK/game.log" 2>&1 &
game_pid=$!
GAME_PIDS=$game_pid
poll 200 window_shown || fail "no window titled \"Кварлин слов\" within 20 s"
[ "$(echo "$window" | wc -l)" -eq 1 ] || fail "more than one window titled \"Кварлин слов\""
note "the window is up (id $window)"
[ "$(count_windows "$BOX_TITLE")" -eq 0 ] || fail "a box «Игра» is open at start: words.dat not found?"

# The size: the window is the client area plus the menu bar above it, and cannot be resized.
geometry=$(xwininfo -id "$window")
width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
menubar=$((height - CLIENT_H))
[ "$width" -eq "$CLIENT_W" ] || fail "the window is $width pixels wide, not $CLIENT_W"
[ "$menubar" -ge 10 ] && [ "$menubar" -le 40 ] ||
    fail "the window is $height pixels high: no room for a menu bar above a $CLIENT_H-pixel client area"
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: $width by $height" <<<"$hints" &&
    grep -q "maximum size: $width by $height" <<<"$hints" ||
    fail "the window can be resized: $hints"
# The Motif hints offer moving, minimising and closing (4 + 8 + 32 = 0x2c): no resizing
# (2) and no maximising (16).
motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
grep -q "= 0x3, 0x2c," <<<"$motif" || fail "the window manager is offered more than it may do: $motif"
note "client area ${width}×$((height - menubar)) below a menu bar of $menubar pixels, fixed size"

# A second copy ends at once, with status 0, before it shows anything.
start=$(date +%s%N)
second_status=0
run_game second timeout 10 >"$WORK/second.log" 2>&1 || second_status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$second_status" -ne 124 ] || fail "the second copy was still running after 10 s"
[ "$second_status" -eq 0 ] || fail "the second copy ended with status $second_status"
[ "$elapsed_ms" -lt 5000 ] || fail "the second copy took $elapsed_ms ms to end"
[ "$(count_windows "$TITLE")" -eq 1 ] || fail "the second copy left a window"
[ "$(count_windows "$BOX_TITLE")" -eq 0 ] || fail "the second copy left a box"
kill -0 "$game_pid" 2>/dev/null || fail "the first copy ended when the second started"
note "a second copy ended with status 0 after $elapsed_ms ms, showing nothing"

# «новое слово»: the box with the word's length, and the cue of a new word.
sounded "$WORK/first.raw" && fail "the game sounded before a word was drawn"
xdotool mousemove --sync --window "$window" "$BUTTON_X" $((menubar + BUTTON_Y))
xdotool click 1
poll 100 box_shown && [ -n "$box" ] || fail "no box «Игра» within 10 s of clicking «новое слово»"
note "the box «Игра» is up (id $box)"
poll 50 sounded "$WORK/first.raw" || fail "no cue was heard for the new word: sound/ not found?"
note "the new word's cue was heard"

if [ -n "$shot" ]; then
    mkdir -p "$(dirname "$shot")"
    import -window root "$shot" || fail "no screenshot"
    [ -s "$shot" ] || fail "the screenshot $shot is empty"
    note "screenshot in $shot"
fi

# The part of the screen where box $box covers the window, as WxH+X+Y; empty if none.
overlap() {
    local b w left top right bottom
    b=($(xdotool getwindowgeometry --shell "$box" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p'))
    w=($(xdotool getwindowgeometry --shell "$window" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p'))
    left=$((b[0] > w[0] ? b[0] : w[0])) top=$((b[1] > w[1] ? b[1] : w[1]))
    right=$((b[0] + b[2] < w[0] + w[2] ? b[0] + b[2] : w[0] + w[2]))
    bottom=$((b[1] + b[3] < w[1] + w[3] ? b[1] + b[3] : w[1] + w[3]))
    [ "$right" -le "$left" ] || [ "$bottom" -le "$top" ] ||
        echo "$((right - left))x$((bottom - top))+$left+$top"
}
# The screen's pixels in area $1 (WxH+X+Y), as a checksum.
pixels() { import -window root -crop "$1" rgb:- 2>/dev/null | md5sum; }
covered=""
if [ -n "$window_shot" ]; then
    covered=$(overlap)
    [ -z "$covered" ] || boxed=$(pixels "$covered")
fi

# Return closes the box; the game goes on.
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
poll 50 no_box_shown || fail "Return did not close the box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when the box was closed"
note "Return closed the box"
if [ -n "$window_shot" ]; then
    mkdir -p "$(dirname "$window_shot")"
    # The window repaints where the box was: the picture waits until the box is gone from it.
    repainted() { [ "$(pixels "$covered")" != "$boxed" ]; }
    [ -z "$covered" ] || poll 50 repainted || fail "the window still shows the box"
    import -window "$window" "$window_shot" || fail "no picture of the window"
    note "picture of the window in $window_shot"
fi

# Esc ends the program with status 0.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Escape
wait_exit "$game_pid" 10 || fail "the game was still running 10 s after Esc"
game_pid=""
GAME_PIDS=""
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS after Esc"
note "Esc ended the game with status 0"
echo "PASS"
