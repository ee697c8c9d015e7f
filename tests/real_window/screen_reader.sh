#!/bin/bash
# What a screen reader is told, read on the accessibility bus (AT-SPI) as Orca reads it:
#   - the application is named «Кварлин слов», its menu «?» is named «Справка»;
#   - after «новое слово» the focused button tells the new mask and its length;
#   - after a move («ход», a letter that misses) it tells the bucks line «у вас 0 буксов»
#     and the moves line «ход: 9».
# Without the accessibility packages the check is skipped (status 77).
#
# usage: screen_reader.sh PROGRAM_DIR
set -eu
python=/usr/bin/python3
at_spi_launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$at_spi_launcher" ] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }
reader="$(dirname "$0")/screen_reader.py"
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
start_accessibility_bus
"$WORK/program/kvarlin" >"$WORK/out.txt" 2>&1 &
game=$!
GAME_PIDS=$game
window=$(window_of "$game") || true
[ -n "$window" ] || fail "no window"
# True once the reader finds the game's window on the bus; what it read is in read.txt.
read_game() {
    "$python" "$reader" read >"$WORK/read.txt" 2>/dev/null
}
poll 100 read_game || fail "the reader did not find the game: $(cat "$WORK/read.txt")"
[ "$(head -n 1 "$WORK/read.txt")" = "Кварлин слов" ] ||
    fail "the application is named «$(head -n 1 "$WORK/read.txt")», not «Кварлин слов»"
grep -qx 'menu item|Справка|Справка' "$WORK/read.txt" ||
    fail "no menu named «Справка»: $(grep 'menu item' "$WORK/read.txt" | head -n 3)"
echo "ok: the application «Кварлин слов», its menu «Справка»"

"$python" "$reader" listen 30 >"$WORK/told.txt" 2>&1 &
listener=$!
GAME_PIDS="$game $listener"
# True once the newest description the listener heard for the control named $1 matches the
# pattern $2; it is in $told.
told() {
    told=$(grep "^[^|]*|$1|" "$WORK/told.txt" | tail -n 1 | cut -d'|' -f3)
    [ -n "$told" ] && [[ "$told" == $2 ]]
}
listening() { grep -q listening "$WORK/told.txt"; }
poll 50 listening || fail "the listener did not start: $(cat "$WORK/told.txt")"
# Gives the box that opens the keyboard, as a player's click on it would.
focus_box() {
    box=$(wait_box "$game" 100) || fail "no $1"
    xdotool mousemove --window "$box" 8 8 windowfocus --sync "$box"
}

# «новое слово», and Return on its length box.
focus_top "$game"
click_button "$window" 55 160
focus_box "box with the word's length"
xdotool key Return
wait_no_box "$game" 50 || fail "Return did not close the length box"
poll 50 told "новое слово" '*\**букв: *' || true
new_word=$told
mask=${new_word%%;*}
[ -n "$mask" ] && [[ "$mask" == *'*'* ]] || fail "after «новое слово» the reader was told «$new_word»"
[[ "$new_word" == *"букв: ${#mask}"* ]] || fail "no length «букв: ${#mask}» in «$new_word»"
echo "ok: after «новое слово» the reader is told «$new_word»"

# «ход», the Latin letter «a» (xdotool types it without remapping the keyboard, and no
# Russian word holds it: a miss) and Return.
click_button "$window" 157 122
focus_box "box asking for a letter"
xdotool type 'a'
xdotool key Return
wait_no_box "$game" 50 || fail "Return did not close the letter box"
# A miss: the moves line goes from 10 to 9 and the purse from 10 to 0; the mask stays.
expected="у вас 0 буксов; ход: 9"
poll 50 told "ход" "$expected" || true
move=$told
[ "$move" = "$expected" ] || fail "after the move the reader was told «$move», not «$expected»:
$(cat "$WORK/told.txt")"
echo "ok: after the move the reader is told «$move»"
kill "$listener" 2>/dev/null || true
