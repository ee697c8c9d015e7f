#!/bin/bash
# The length box under Wayland, where the compositor places every window itself: GNOME's
# mutter nested on a private X server (mutter --nested --wayland, with the GNOME session's
# attach-modal-dialogs) and weston on the same kind of server (its X11 backend). A click on
# «новое слово» (xdotool, into the compositor's X window) opens the box; on the screenshot
# the word field and the status lines show no pixel of the box's ground. Under mutter then:
#   - with the letter box open, a click on the window takes the keyboard from the box (a
#     client cannot take it back), and a letter typed then still lands in the box;
#   - every other kind of box leaves the word and the status lines in sight too: the about
#     box, F2's, F3's and F5's, «Слово», «Вы ошиблись.», the price question and the box
#     after it, a letter already tried, no tries left, no moves left, the congratulation,
#     the three rank boxes, «Новая игра?» and a position beyond the word (a bankruptcy's
#     box when the draw brings one; it cannot be brought on purpose).
# The word list is the test's own: one word in each band, «lemon», «pineapple» and
# «watermelons» (Latin letters, which xdotool types without remapping the keyboard), so the
# word in play is known from the words solved.
# Weston places the other kinds in the middle of its screen, over the word: only the length
# box is held to it there.
# Without the compositor the check is skipped (status 77).
#
# usage: wayland_boxes.sh PROGRAM_DIR WORDS_TOOL mutter|weston [SHOT.png]
set -eu
WORDS_TOOL=$2
compositor=$3
shot=${4:-}
for tool in "$compositor" convert import dbus-daemon glib-compile-schemas; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    { echo "SKIP: qt6-wayland is missing"; exit 77; }
. "$(dirname "$0")/lib.sh"

XVFB_SCREEN=1124x768x24 start_xvfb
prepare_dirs
printf '%s\n' lemon pineapple watermelons кот дом лес сад мир >"$WORK/words.txt"
"$WORDS_TOOL" encode "$WORK/words.txt" "$WORK/program/words.dat" >/dev/null ||
    fail "kvarlin-words could not write the word list"
# The accessibility bus too: the game's texts are read there.
start_accessibility_bus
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
socket_open() {
    [ -S "$XDG_RUNTIME_DIR/$socket" ] && return
    kill -0 "$compositor_pid" 2>/dev/null || fail "$compositor did not start: $(tail -5 "$WORK/compositor.log")"
    return 1
}
poll 100 socket_open || fail "$compositor opened no Wayland socket"

env -u DISPLAY WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$WORK/program/kvarlin" \
    >"$WORK/out.txt" 2>&1 &
game=$!
GAME_PIDS=$game
# The game's client area, grey (128, 128, 128), 312 × 210: its place on the screen.
grey_area() {
    convert "$1" -fill black +opaque 'rgb(128,128,128)' -fill white -opaque 'rgb(128,128,128)' \
        -morphology Open Square:3 -trim -format '%wx%h%O' info: 2>/dev/null || true
}
window_shown() {
    kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$WORK/out.txt")"
    import -window root "$WORK/window.png"
    area=$(grey_area "$WORK/window.png")
    [[ "$area" == 312x210+* ]]
}
poll 200 window_shown || fail "no 312×210 client area on the screen (${area:-none})"
IFS=+ read -r _ left top <<<"$area"
# The compositor draws the pointer itself. Weston takes the pointer's place from where it
# enters the compositor's window and then only adds up motion, so a motion it misses on a
# busy machine leaves it clicking elsewhere (its panel's terminal launcher). The screen is
# wider than the compositor's window: the pointer comes in from the strip beside it onto the
# button, again until the compositor draws it there, and only then clicks.
button_x=$((left + 55)) button_y=$((top + 160))
spot="24x24+$((button_x - 4))+$((button_y - 4))"
pointer_drawn() {
    import -window root "$WORK/pointer.png"
    changed=$(convert \( "$WORK/window.png" -crop "$spot" +repage \) \
        \( "$WORK/pointer.png" -crop "$spot" +repage \) -compose difference -composite \
        -threshold 0 -format '%[fx:mean*w*h]' info:)
    [ "${changed%.*}" -gt 0 ]
}
drawn=false
for _ in 1 2 3; do
    xdotool mousemove 1074 "$button_y"
    xdotool mousemove "$button_x" "$button_y"
    if poll 50 pointer_drawn; then
        drawn=true
        break
    fi
done
$drawn || fail "$compositor never drew the pointer on «новое слово»"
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

[ "$compositor" = mutter ] || exit 0
# Pixels of the boxes' ground on screenshot $1 beyond those of the window alone.
ground_pixels() {
    convert "$1" -fill black +opaque "$ground" -fill white -opaque "$ground" \
        -format '%[fx:mean*w*h]' info:
}
alone=$(ground_pixels "$WORK/window.png")
boxes_shown() {
    import -window root "$WORK/now.png"
    extra=$(($(ground_pixels "$WORK/now.png" | cut -d. -f1) - ${alone%.*}))
    [ "$extra" -gt 500 ]
}
# The length box has the keyboard: Return answers it.
xdotool key Return
poll 200 eval '! boxes_shown' || fail "Return did not answer the length box ($extra pixels of a box)"
# «ход»: the letter box.
xdotool mousemove $((left + 157)) $((top + 122)) click 1
poll 200 boxes_shown || fail "no box after «ход»"
# A click on the window, on its ground below the buttons; then «q» (which no word of the
# list holds) and Return: the move misses, the bucks go from 10 to 0 and the moves to 9.
xdotool mousemove $((left + 20)) $((top + 195)) click 1
xdotool type q
xdotool key Return
wait_text "$game" 200 "label: у вас 0 буксов" ||
    fail "after a click on the window, «q» and Return did not reach the letter box: $(accessible_texts "$game")"
has_text "$game" "label: ход: 9" || fail "the move did not take its turn: $texts"
echo "ok: under mutter a letter typed after a click on the window lands in the letter box"

# More kinds of box under mutter, each on its screenshot clear of the word and the status
# lines: the about box, F2's, F3's and F5's, «Слово», «Вы ошиблись.», the price question and
# what follows it (with no bucks left: «Не хватает буксов», or a bankruptcy's box).
# Fails unless the box on the screen leaves the word and the status lines clear; $1 names it.
check_clear() {
    poll 200 boxes_shown || fail "no $1 on the screen"
    covered=$(convert "$WORK/now.png" -crop "282x80+$((left + 16))+$((top + 19))" +repage \
        -fill black +opaque "$ground" -fill white -opaque "$ground" -format '%[fx:mean*w*h]' info:)
    [ "${covered%.*}" -eq 0 ] || fail "under mutter $1 covers the word or the status lines ($covered pixels)"
    echo "ok: under mutter $1 leaves the word and the status lines in sight"
}
# Return answers the box on the screen; then it is gone within 20 s.
answer_box() {
    xdotool key Return
    poll 200 eval '! boxes_shown' || fail "Return did not answer $1"
}
# Return answers the box on the screen, which another box may follow after a cue: then the
# screen may show no box for too short a time to be seen on a loaded machine, so the answer
# is seen when the texts the game shows a screen reader change.
answer_box_before_another() {
    local before
    before=$(accessible_texts "$game")
    xdotool key Return
    texts_changed() { [ "$(accessible_texts "$game")" != "$before" ]; }
    poll 200 texts_changed || fail "Return did not answer $1"
}
# A click on the window's ground gives it the keyboard; then key $1 opens a box.
key_box() {
    xdotool mousemove $((left + 20)) $((top + 195)) click 1
    xdotool key "$1"
    check_clear "$2"
    answer_box "$2"
}
key_box F1 "the about box"
key_box F2 "F2's box"
key_box F3 "F3's box"
key_box F5 "F5's box"
xdotool mousemove $((left + 263)) $((top + 160)) click 1 # «скажу слово»
check_clear "the box «Слово»"
xdotool type xyz
answer_box_before_another "the box «Слово»"
wait_text "$game" 200 "label: Вы ошиблись." || fail "no «Вы ошиблись.» after a wrong word: $texts"
check_clear "the box «Вы ошиблись.»"
answer_box "the box «Вы ошиблись.»"
xdotool mousemove $((left + 150)) $((top + 160)) click 1 # «куплю букву»
check_clear "the price question"
answer_box_before_another "the price question" # «Да», or a bankruptcy's «ОК»
if poll 100 boxes_shown; then
    check_clear "the box after the price question"
    answer_box "the box after the price question"
fi

# The buttons of the window, at their places in the client area.
click_new_word() { xdotool mousemove $((left + 55)) $((top + 160)) click 1; }
click_move() { xdotool mousemove $((left + 157)) $((top + 122)) click 1; }
click_say_word() { xdotool mousemove $((left + 263)) $((top + 160)) click 1; }
click_buy() { xdotool mousemove $((left + 150)) $((top + 160)) click 1; }
# Waits up to 20 s for the box that shows text $1 (a screen reader's line); $2 names it.
box_with() {
    wait_text "$game" 200 "label: $1" || fail "no $2: $(accessible_texts "$game")"
}
# A box with text $1 is on the screen, clear of the word and the status lines; Return
# answers it, and no box follows.
check_text_box() {
    box_with "$1" "box «$1»"
    check_clear "the box «$1»"
    answer_box "the box «$1»"
}
# The input box of «ход»: letter $1 and Return.
move_with() {
    click_move
    poll 200 boxes_shown || fail "no letter box after «ход»"
    xdotool type "$1"
    answer_box_before_another "the letter box with «$1»"
}

# «ход» with «q» again: it was tried (the first move). The letter box comes back after the
# box, and takes «a», a miss: moves 8.
move_with q
box_with "эта буква уже использована!" "box for a letter already tried"
check_clear "the box «эта буква уже использована!»"
answer_box_before_another "the box «эта буква уже использована!»"
box_with "введите букву" "letter box again after a letter already tried"
xdotool type a
answer_box "the letter box again"
wait_text "$game" 200 "label: ход: 8" || fail "«a» did not take its move: $texts"

# «скажу слово» a second time (a wrong word again), then a third: no tries are left.
click_say_word
box_with "Слово" "box «Слово» for the second try"
xdotool type xyz
answer_box_before_another "the box «Слово» of the second try"
box_with "Вы ошиблись." "«Вы ошиблись.» after the second try"
answer_box "the second «Вы ошиблись.»"
click_say_word
check_text_box "Вы исчерпали количество попыток."

# Eight more misses spend the moves; the next «ход» finds none left.
moves=8
for letter in b c d f g h i j; do
    move_with "$letter"
    moves=$((moves - 1))
    wait_text "$game" 200 "label: ход: $moves" || fail "«$letter» did not take its move: $texts"
done
click_move
check_text_box "Вы исчерпали количество ходов."

# Words solved one after another, each said right: «новое слово», its length box, «скажу
# слово» and the word. Below 5 words solved the word is «lemon», below 11 «pineapple», then
# «watermelons». The 1st brings the congratulation, the 5th the rank «мастер», the 11th
# «знаток», the 18th the top rank and the question of a new game.
word_of() {
    if [ "$1" -lt 5 ]; then
        echo lemon
    elif [ "$1" -lt 11 ]; then
        echo pineapple
    else
        echo watermelons
    fi
}
# A new word of $1 letters, its length box answered.
new_word() {
    click_new_word
    box_with "В слове $1 букв" "length box of a word of $1 letters"
    answer_box "the length box"
}
# «куплю букву» and position 99, beyond the word of $1 letters; true unless the draw made a
# bankruptcy instead, whose box is checked then.
buy_beyond_word() {
    click_buy
    price_or_bankruptcy() {
        has_text "$game" "label: Буква стоит 30 буксов." || grep -qxF "label: Вы банкрот!" <<<"$texts"
    }
    poll 200 price_or_bankruptcy || fail "no price question after «куплю букву»: $texts"
    if grep -qxF "label: Вы банкрот!" <<<"$texts"; then
        check_text_box "Вы банкрот!"
        return 1
    fi
    answer_box_before_another "the price question with money enough"
    box_with "какую букву открыть?" "box asking which letter to open"
    check_clear "the box «какую букву открыть?»"
    xdotool type 99
    answer_box_before_another "the box «какую букву открыть?»"
    check_text_box "В слове всего $1 букв!"
}
beyond_checked=false
for solved in $(seq 0 17); do
    word=$(word_of "$solved")
    new_word "${#word}"
    # From the 12th word the purse holds enough for a letter.
    if [ "$solved" -ge 11 ] && ! $beyond_checked && buy_beyond_word "${#word}"; then
        beyond_checked=true
    fi
    click_say_word
    box_with "Слово" "box «Слово» for «$word»"
    xdotool type "$word"
    answer_box_before_another "the box «Слово» with «$word»"
    case $((solved + 1)) in
        1) check_text_box "Поздравляю! вы угадали!" ;;
        5) check_text_box "Поздравляю! Вы мастер!" ;;
        11) check_text_box "Поздравляю! Вы знаток!" ;;
        18)
            box_with "Поздравляю! Вы стали кварлином слов!" "top rank's box"
            check_clear "the box «Поздравляю! Вы стали кварлином слов!»"
            answer_box_before_another "the box «Поздравляю! Вы стали кварлином слов!»"
            box_with "Новая игра?" "question «Новая игра?»"
            check_clear "the question «Новая игра?»"
            answer_box "the question «Новая игра?»" # «Да»: a new game
            wait_text "$game" 200 "label: играет: новичок" ||
                fail "«Да» to «Новая игра?» started no new game: $texts"
            ;;
        *)
            box_with "Поздравляю! вы угадали!" "congratulation for «$word»"
            answer_box "the congratulation for «$word»"
            ;;
    esac
done
$beyond_checked || echo "note: every «куплю букву» brought a bankruptcy; no position beyond the word was asked"
kill -0 "$game" 2>/dev/null || fail "the game ended: $(cat "$WORK/out.txt")"
