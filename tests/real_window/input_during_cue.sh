#!/bin/bash
# What the player does while a cue plays to its end is handled once the cue has ended, where
# the same input would go at that moment:
#   - F2 pressed during a letter's cue (no box after it) gets its box after the cue: «Ход: 9»;
#   - with the focus on «ход», Tab then Return during the letter's cue press «скажу слово»,
#     the control the Tab reached: its box «Слово» opens;
#   - two clicks during the letter's cue: the first («ход») asks for a letter; the second
#     («новое слово») came to the window, which takes no click while that box is open: no
#     new word follows once the letter box is cancelled;
#   - Return pressed during a wrong word's cue closes the box «Вы ошиблись.» that follows it,
#     and the game goes on.
# The game's folder holds a word list whose first word, «lemon», has five letters that
# differ, so that a letter the mask hides opens one position and plays one cue; the
# letter's cue and the wrong word's last 2 s there. The word is in Latin letters, which
# xdotool types through the X server's own keyboard map (a Cyrillic one it maps in for each
# key, and Qt may read the key before the map).
. "$(dirname "$0")/lib.sh"

WORDS_TOOL=$3 # kvarlin-words
start_xvfb
prepare_dirs
# The short words' band draws from the first three lines (the last five never come up) and
# redraws the two longer ones, which only give the other bands a word each.
printf '%s\n' lemon картошка велосипедист кот дом лес сад мир >"$WORK/words.txt"
"$WORDS_TOOL" encode "$WORK/words.txt" "$WORK/program/words.dat" >/dev/null ||
    fail "kvarlin-words could not write the word list"
/usr/bin/python3 - "$WORK/program/sound/op.wav" "$WORK/program/sound/slwhist.wav" <<'PY' ||
import sys, wave
for name in sys.argv[1:]:
    with wave.open(name, "wb") as cue:
        cue.setnchannels(1)
        cue.setsampwidth(2)
        cue.setframerate(44100)
        cue.writeframes(bytes(2 * 44100 * 2))
PY
    fail "no long cue files"
start_openbox
start_accessibility_bus
start_game_active

# A move with a letter that the field hides: its cue starts as the letter box closes, so not
# before $answered (milliseconds), when the letter was sent.
move_with_cue() {
    letter=$(hidden_letter lemon)
    click_button "$window" 157 123 # «ход»
    box_up "«ход»"
    xdotool type "$letter"
    answered=$(now_ms)
    xdotool key Return
    wait_no_box "$game" 20 || fail "the letter box did not close"
    xdotool windowactivate --sync "$window"
}
# Fails if process $1 shows a box while the cue surely still plays: up to 1.8 s of its 2 s
# after $answered. A box counts only if the look that found it was over by then: a loaded
# machine may look less often and more slowly, never too late.
no_box_during_cue() {
    local boxes looked
    while :; do
        boxes=$(boxes_of "$1")
        looked=$(($(now_ms) - answered))
        [ "$looked" -lt 1800 ] || return 0
        [ -z "$boxes" ] || fail "$2"
        sleep 0.05
    done
}

# «новое слово»: «lemon» again (the band redraws the longer words), two letters open.
new_word() {
    xdotool windowactivate --sync "$window"
    click_button "$window" 55 160 # «новое слово»
    box_up "«новое слово»"
    xdotool key Return
    wait_no_box "$game" 50 || fail "the length box did not close"
}

new_word

move_with_cue
# The input is made inside the cue, which shows no sign of its own while it plays: 0.3 s
# after it began (with the letter box's close), well before its end.
sleep 0.3
xdotool key F2
no_box_during_cue "$game" "F2 got its box while the cue played"
box_up "F2 during the cue"
wait_text "$game" 30 "label: Ход: 9" || fail "the box after the cue is not F2's: $(accessible_texts "$game")"
echo "ok: F2 pressed during the cue got its box «Ход: 9» after it"
xdotool key Return
wait_no_box "$game" 50 || fail "the box of F2 did not close"

# The click on «ход» gave it the focus, and the window has it back once the letter box is gone.
move_with_cue
sleep 0.3 # inside the cue, as above
xdotool key Tab
xdotool key Return
no_box_during_cue "$game" "Tab and Return acted while the cue played"
box_up "Tab and Return during the cue"
[ "$(xdotool getwindowname "$box")" = "Игра" ] ||
    fail "the box after the cue is «$(xdotool getwindowname "$box")», not «скажу слово»'s"
wait_text "$game" 30 "label: Слово" || fail "the box after the cue is not «скажу слово»'s: $(accessible_texts "$game")"
echo "ok: Tab then Return during the cue pressed «скажу слово», where the Tab had moved the focus"
xdotool key Escape # no word said: the game goes on
wait_no_box "$game" 50 || fail "Esc did not cancel the box of «скажу слово»"

new_word # a fresh «lemon»: the two moves above left one letter hidden
move_with_cue
sleep 0.3                      # inside the cue, as above
click_button "$window" 157 123 # «ход»
sleep 0.2                      # the second click apart from the first, as a player's are
click_button "$window" 55 160  # «новое слово»
no_box_during_cue "$game" "a click ran while the cue played"
box_up "the clicks during the cue"
[ "$(xdotool getwindowname "$box")" = "Кварлин слов" ] ||
    fail "the first box after the cue is «$(xdotool getwindowname "$box")», not the letter box of «ход»"
letter_box=$box
xdotool key Escape # no letter: the move is given back
wait_box_closed "$game" "$letter_box" 50 || fail "Esc did not cancel the letter box"
# Nothing follows: that shows only over a time, a second.
poll 10 has_box "$game" && fail "the click on «новое слово» during the cue ran after the letter box: $(accessible_texts "$game")"
echo "ok: of two clicks during the cue the first ran after it, and the second, on the window behind its box, was dropped"

xdotool windowactivate --sync "$window"
click_button "$window" 263 160 # «скажу слово»
box_up "«скажу слово»"
xdotool type xyz # never a word of the list: the wrong word's cue plays
answered=$(now_ms)
xdotool key Return
wait_no_box "$game" 20 || fail "the word box did not close"
# From now on, the windows that the window manager manages, each time they change: a box
# that opens and closes at once shows there.
xprop -root -spy _NET_CLIENT_LIST >"$WORK/clients.txt" 2>&1 &
HELPER_PIDS="$HELPER_PIDS $!"
poll 10 test -s "$WORK/clients.txt" || fail "xprop told no client list"
xdotool windowactivate --sync "$window"
sleep 0.2 # inside the wrong word's cue
xdotool key Return
no_box_during_cue "$game" "Return acted while the wrong word's cue played"
# A box came after the cue and went again: the client list grew by one and is back as it was.
clients_in() { sed -n "$1p" "$WORK/clients.txt" | tr ',' '\n' | grep -c 0x; }
box_came_and_went() {
    local lines most=0 line
    lines=$(grep -c . "$WORK/clients.txt")
    [ "$lines" -ge 3 ] || return 1
    for line in $(seq 1 "$lines"); do
        [ "$(clients_in "$line")" -le "$most" ] || most=$(clients_in "$line")
    done
    [ "$most" -gt "$(clients_in 1)" ] && [ "$(clients_in "$lines")" -eq "$(clients_in 1)" ] &&
        [ -z "$(boxes_of "$game")" ]
}
poll 50 box_came_and_went ||
    fail "«Вы ошиблись.» did not come and close after the cue: boxes $(boxes_of "$game"), clients $(cat "$WORK/clients.txt")"
ended "$game" && fail "the game ended"
xdotool windowactivate --sync "$window"
xdotool key F2
box_up "F2 after the wrong word"
wait_text "$game" 30 "label: Ход: 9" || fail "the game did not go on: $(accessible_texts "$game")"
echo "ok: Return during the wrong word's cue closed «Вы ошиблись.» after the cue, and the game went on"
xdotool key Return
wait_no_box "$game" 50 || fail "the box of F2 did not close"
xdotool windowactivate --sync "$window"
xdotool key Escape
wait_exit "$game" 10 || fail "Esc did not end the game"
GAME_PIDS=""
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, not 0"
