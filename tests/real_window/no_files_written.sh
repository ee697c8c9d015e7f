#!/bin/bash
# A full game in the real window (start, new words, moves, purchases, a said word, exit by
# Esc) leaves the program directory as it was and writes nothing of its own into HOME,
# TMPDIR or the runtime directory.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
before=$(listing "$WORK/program")

start_game
[ -n "$window" ] || fail "the game showed no window"

# Places of the buttons in the window: the client area's layout (twips / 15) below the
# menu bar, aimed at the buttons' middles. The menu bar is what the window has above its
# 210-pixel client area.
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 210))
[ "$menu" -ge 10 ] && [ "$menu" -le 40 ] || fail "a window $HEIGHT pixels high has no menu bar"
click() {
    xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1
    sleep 0.3
}
answer() { # types a reply (maybe none) into whatever box is open, then Return
    focus_top "$game"
    if [ -n "$1" ]; then
        xdotool type --delay 20 "$1"
    fi
    xdotool key Return
    sleep 0.2
}
new_word() { click 55 160; answer ""; }
move() { click 156 123; answer "$1"; answer ""; }
buy() { click 159 160; answer ""; answer "$1"; answer ""; }
say() { click 263 160; answer "$1"; answer ""; }

# The first click must have reached «новое слово»: its length box is up beside the window.
click 55 160
boxes=0
for _ in $(seq 1 50); do
    boxes=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | wc -l)
    [ "$boxes" -ge 2 ] && break
    sleep 0.1
done
[ "$boxes" -ge 2 ] || fail "«новое слово» showed no length box: the clicks miss the buttons"
answer ""
for letter in о а е и; do
    move "$letter"
done
buy 1
buy 3
say "кот"
new_word
move "к"
buy 2
new_word
focus_top "$game"; xdotool key F2; sleep 0.2; answer ""
focus_top "$game"; xdotool key F3; sleep 0.2; answer ""

# Esc ends the game once no box is left open; each press closes one box first.
press_until_ended Escape 15
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS: $(cat "$WORK/out.txt")"

check_nothing_written "$before"
echo "ok: nothing written"
