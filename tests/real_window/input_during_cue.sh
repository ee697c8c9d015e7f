#!/bin/bash
# What the player does while a letter's cue plays to its end, with no box after the cue:
#   - F2 pressed during the cue gets its box once the cue has ended: «Ход: 9»;
#   - two clicks made during the cue both run afterwards, in the order made: «ход» asks for
#     a letter (the box bears the game's title), then, once that box is cancelled,
#     «новое слово» tells the new word's length (the box «Игра»).
# The game's folder holds a word list whose first word, «lemon», has five letters that
# differ, so that a letter the mask hides opens one position and plays one cue; the
# letter's cue there lasts 2 s. The word is in Latin letters, which xdotool types through
# the X server's own keyboard map (a Cyrillic one it maps in for each key, and Qt may read
# the key before the map).
. "$(dirname "$0")/lib.sh"

WORDS_TOOL=$3 # kvarlin-words
start_xvfb
prepare_dirs
# The short words' band draws from the first three lines (the last five never come up) and
# redraws the two longer ones, which only give the other bands a word each.
printf '%s\n' lemon картошка велосипедист кот дом лес сад мир >"$WORK/words.txt"
"$WORDS_TOOL" encode "$WORK/words.txt" "$WORK/program/words.dat" >/dev/null ||
    fail "kvarlin-words could not write the word list"
/usr/bin/python3 - "$WORK/program/sound/op.wav" <<'PY' || fail "no long cue file"
import sys, wave
with wave.open(sys.argv[1], "wb") as cue:
    cue.setnchannels(1)
    cue.setsampwidth(2)
    cue.setframerate(44100)
    cue.writeframes(bytes(2 * 44100 * 2))
PY
start_openbox
start_accessibility_bus
start_game_active

# A letter of «lemon» that the word field still hides.
hidden_letter() {
    field=$(accessible_texts "$game" | sed -n 's/^field: //p')
    for i in 0 1 2 3 4; do
        if [ "${field:$i:1}" = "*" ]; then
            word="lemon"
            echo "${word:$i:1}"
            return 0
        fi
    done
    fail "the field «$field» hides no letter"
}
# A move with a letter that the field hides: its cue starts as the letter box closes, so not
# before $answered (milliseconds), when the letter was sent.
move_with_cue() {
    letter=$(hidden_letter)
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

click_button "$window" 55 160 # «новое слово»
box_up "«новое слово»"
xdotool key Return
wait_no_box "$game" 50 || fail "the length box did not close"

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

move_with_cue
sleep 0.3                      # inside the cue, as above
click_button "$window" 157 123 # «ход»
sleep 0.2                      # the second click apart from the first, as a player's are
click_button "$window" 55 160 # «новое слово»
no_box_during_cue "$game" "a click ran while the cue played"
box_up "the clicks during the cue"
[ "$(xdotool getwindowname "$box")" = "Кварлин слов" ] ||
    fail "the first box after the cue is «$(xdotool getwindowname "$box")», not the letter box of «ход»"
letter_box=$box
xdotool key Escape # no letter: the move is given back, and the next click runs at once
next_box() { has_box "$game" && [ "$found" != "$letter_box" ]; }
poll 50 next_box || fail "the second click during the cue brought no box"
box=$found
[ "$(xdotool getwindowname "$box")" = "Игра" ] || fail "the second box is not the length box"
wait_text "$game" 30 "label: В слове 5 букв" || fail "the second box is not the length box"
# 10 bucks, 10 for each of the two letters opened, 50 for the word given up.
wait_text "$game" 30 "label: у вас -20 буксов" || fail "the bucks are not -20: $(accessible_texts "$game")"
echo "ok: two clicks made during the cue ran after it, in their order"
