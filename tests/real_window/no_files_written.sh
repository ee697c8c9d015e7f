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
# How long a box that must come may take, in tenths of a second: the ones after a cue come
# when it has played, and a sanitizer build on a busy machine is slow. Only a fault waits
# this long.
soon=150
# A click on a button: every button opens a box (at once, or after a cue).
click() {
    xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1
    box=$(wait_box "$game" "$soon") || fail "the click at $1,$2 opened no box"
}
# Types a reply (maybe none) into the box on top, then Return, and waits until that box has
# closed.
answer() {
    answer_within "$soon" "$1" || fail "no box to answer with «$1»"
}
# answer_within (lib.sh) is the same for a box that may or may not come.
new_word() { click 55 160; answer ""; }
# A letter: it opens where the word holds it, with no box unless the word is then solved.
move() { click 156 123; answer "$1"; }
# The price's question (or the bankruptcy's box); then, but for a bankruptcy, the
# position's (or the box saying the bucks are short, after its cue). Which of the two the
# first was does not show from outside, so the second is waited for 5 s: a bankruptcy (one
# purchase in thirty) costs that wait.
buy() { click 159 160; answer ""; answer_within 50 "$1" || true; }
# A wrong word in Latin letters, which xdotool types through the keyboard map as it is (a
# Russian word it types by mapping each letter in, which a slow game may read after the map
# is undone: the word then comes empty, and the box is cancelled). Its box follows its cue.
say_wrong() { say_wrong_word ""; answer ""; }

# The first click must have reached «новое слово»: its length box is up beside the window.
xdotool mousemove --window "$window" 55 $((160 + menu)) click 1
wait_box "$game" "$soon" >/dev/null || fail "«новое слово» showed no length box: the clicks miss the buttons"
answer ""
for letter in о а е и; do
    move "$letter"
done
buy 1
buy 3
say_wrong
new_word
move "к"
buy 2
new_word
for key in F2 F3; do
    focus_top "$game"
    xdotool key "$key"
    answer ""
done

# Esc ends the game once no box is left open; each press closes one box first.
press_until_ended Escape 15
[ "$EXIT_STATUS" -eq 0 ] || fail "the game ended with status $EXIT_STATUS: $(cat "$WORK/out.txt")"

check_nothing_written "$before"
echo "ok: nothing written"
