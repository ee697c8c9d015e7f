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
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is missing"; exit 77; }
if [ -z "${KVARLIN_READER_BUS:-}" ]; then
    KVARLIN_READER_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
bus=$DBUS_SESSION_BUS_ADDRESS
reader="$(dirname "$0")/screen_reader.py"
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
export DBUS_SESSION_BUS_ADDRESS=$bus
# The launcher starts the accessibility bus's own daemon: in a process group of their own,
# without the play lock, and ended together.
setsid "$at_spi_launcher" --launch-immediately >"$WORK/at-spi.log" 2>&1 9>&- &
at_spi=$!
trap 'kill -- -"$at_spi" 2>/dev/null || true; cleanup' EXIT
sleep 1

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$WORK/program/kvarlin" >"$WORK/out.txt" 2>&1 &
game=$!
GAME_PIDS="$game $at_spi"
window=$(window_of "$game") || true
[ -n "$window" ] || fail "no window"
for _ in $(seq 50); do
    "$python" "$reader" read >"$WORK/read.txt" 2>/dev/null && break
    sleep 0.2
done
[ "$(head -n 1 "$WORK/read.txt")" = "Кварлин слов" ] ||
    fail "the application is named «$(head -n 1 "$WORK/read.txt")», not «Кварлин слов»"
grep -qx 'menu item|Справка|Справка' "$WORK/read.txt" ||
    fail "no menu named «Справка»: $(grep 'menu item' "$WORK/read.txt" | head -n 3)"
echo "ok: the application «Кварлин слов», its menu «Справка»"

"$python" "$reader" listen 30 >"$WORK/told.txt" 2>&1 &
listener=$!
GAME_PIDS="$game $at_spi $listener"
for _ in $(seq 50); do
    grep -q listening "$WORK/told.txt" && break
    sleep 0.1
done

# «новое слово», and Return on its length box.
focus_top "$game"
click_button "$window" 55 160
wait_box "$game" 100 >/dev/null || fail "no box with the word's length"
sleep 0.3
focus_top "$game"
xdotool key Return
wait_no_box "$game" 50 || fail "Return did not close the length box"
sleep 1
new_word=$(grep '^push button|новое слово|' "$WORK/told.txt" | tail -n 1 | cut -d'|' -f3)
mask=${new_word%%;*}
[ -n "$mask" ] && [[ "$mask" == *'*'* ]] || fail "after «новое слово» the reader was told «$new_word»"
[[ "$new_word" == *"букв: ${#mask}"* ]] || fail "no length «букв: ${#mask}» in «$new_word»"
echo "ok: after «новое слово» the reader is told «$new_word»"

# «ход», the Latin letter «a» (xdotool types it without remapping the keyboard, and no
# Russian word holds it: a miss) and Return.
click_button "$window" 157 122
wait_box "$game" 100 >/dev/null || fail "no box asking for a letter"
sleep 0.3
focus_top "$game"
xdotool type 'a'
xdotool key Return
wait_no_box "$game" 50 || fail "Return did not close the letter box"
sleep 1
# A miss: the moves line goes from 10 to 9 and the purse from 10 to 0; the mask stays.
expected="у вас 0 буксов; ход: 9"
move=$(grep '^push button|ход|' "$WORK/told.txt" | tail -n 1 | cut -d'|' -f3)
[ "$move" = "$expected" ] || fail "after the move the reader was told «$move», not «$expected»:
$(cat "$WORK/told.txt")"
echo "ok: after the move the reader is told «$move»"
kill "$listener" 2>/dev/null || true
