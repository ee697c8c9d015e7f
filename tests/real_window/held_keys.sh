#!/bin/bash
# Keys held down under a window manager (openbox), with the X server repeating them as a
# player's keyboard does: a key belongs to the box it was pressed in.
#   - Esc held for 1.2 s on the box of F2 closes the box; its repeats and its release do not
#     reach the window, and the game goes on.
#   - Enter held for 1.5 s on the box «В слове N букв» of a second word closes the box and
#     gives up no further word: 10 bucks at the start, no fine for the first word, 50 for
#     giving up the first unsolved one: -40.
#   - A key pressed in the window afterwards acts as usual: Enter on the focused «новое
#     слово» gives up the word (-90), and Esc ends the game with status 0.
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
start_openbox
check_key_repeat
start_accessibility_bus
start_game_active

# Holds key $1 down for $2 seconds: the hold is what is tried.
hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}
# F2 pressed in the window: the game takes keys in the order they came, so once F2's box
# «Ход: N» is up, every repeat of the hold before it has been handled, and what it did shows.
# That box, the only one open, is closed again. $1 names the hold for a failure.
after_the_repeats() {
    xdotool windowactivate --sync "$window"
    xdotool key F2
    if ! box=$(wait_box "$game" 50); then
        ended "$game" && fail "$1 ended the game"
        fail "F2 after $1 brought no box"
    fi
    moves_box() { accessible_texts "$game" | grep -qE '^label: Ход: [0-9]+$'; }
    poll 30 moves_box && [ "$(boxes_of "$game" | wc -l)" -eq 1 ] ||
        fail "a box is open after $1 besides F2's: $(accessible_texts "$game")"
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_box_closed "$game" "$box" 50 || fail "Return did not close F2's box after $1"
}
bucks_are() {
    wait_text "$game" 30 "label: у вас $1 буксов" ||
        fail "$2: the bucks line is not «у вас $1 буксов»: $(accessible_texts "$game" | grep буксов)"
}

xdotool key F2
box_up "F2"
hold Escape 1.2
wait_no_box "$game" 30 || fail "the box of F2 is still open after Esc"
after_the_repeats "Esc held on the box of F2"
echo "ok: Esc held on the box of F2 closed the box, and the game goes on"

click_button "$window" 55 160 # «новое слово»
box_up "«новое слово»"
xdotool key Return
wait_no_box "$game" 50 || fail "Return did not close the box of the first word"
click_button "$window" 55 160
box_up "«новое слово» on the first word"
bucks_are -40 "the first word given up"
hold Return 1.5
wait_no_box "$game" 30 || fail "a box is open after Enter held on the length box"
after_the_repeats "Enter held on the length box"
bucks_are -40 "Enter held on the length box"
echo "ok: Enter held on the length box gave up no further word"

xdotool windowactivate --sync "$window"
xdotool key Return # «новое слово» has the focus since its click
box_up "Return on «новое слово»"
bucks_are -90 "Return on «новое слово» in the window"
xdotool key Return
wait_no_box "$game" 50 || fail "Return did not close the box of the third word"
xdotool windowactivate --sync "$window"
xdotool key Escape
wait_exit "$game" 10 || fail "Esc pressed in the window did not end the game"
GAME_PIDS=""
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS, not 0"
echo "ok: keys pressed in the window act as usual"
