#!/bin/bash
# What a screen reader says of the game: Orca itself, on a private session bus and
# accessibility bus, speaking through a private speech-dispatcher (its dummy module), under
# openbox. What Orca speaks is read from speech-dispatcher's log, where each utterance
# lands as Orca sends it:
#   - the application is named «Кварлин слов», its menu «?» is named «Справка» (read on the
#     accessibility bus);
#   - after each action what changed is spoken once: the new word's mask and length; a move
#     that opens a letter: how many, the mask, the bucks and the moves; a move that misses:
#     that it missed, the bucks and the moves; a bought letter; a wrong word; a word said
#     right; the new rank;
#   - the word field, given the focus with Ctrl, is read whole;
#   - Orca is never sent a changed name of a control of the window, which it cannot speak.
# The word list holds one word of the short band, «lemon» (Latin letters, which xdotool
# types without remapping the keyboard; its five letters differ). Orca is slow to start and
# to speak on a busy machine: every wait polls its log, with a deadline of tens of seconds.
# Without Orca, speech-dispatcher or the accessibility packages the check is skipped (77).
#
# usage: screen_reader.sh PROGRAM_DIR WORDS_TOOL
set -eu
python=/usr/bin/python3
for tool in orca speech-dispatcher openbox dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }
reader="$(dirname "$0")/screen_reader.py"
WORDS_TOOL=$2
. "$(dirname "$0")/lib.sh"

start_xvfb
prepare_dirs
printf '%s\n' lemon картошка велосипедист кот дом лес сад мир >"$WORK/words.txt"
"$WORDS_TOOL" encode "$WORK/words.txt" "$WORK/program/words.dat" >/dev/null ||
    fail "kvarlin-words could not write the word list"
# Orca's own words (roles, keys) in English; the game's are Russian whatever the locale.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
start_accessibility_bus
start_openbox

# speech-dispatcher, started by Orca's speech library in the private runtime folder, reads
# the configuration in the private HOME: the dummy module, no sound device, its log here.
mkdir -p "$HOME/.config/speech-dispatcher" "$WORK/speechd"
cat >"$HOME/.config/speech-dispatcher/speechd.conf" <<CONF
LogLevel 5
LogDir "$WORK/speechd"
AddModule "dummy" "sd_dummy"
DefaultModule dummy
Timeout 600
AudioOutputMethod "libao"
CONF
speechd_pid_file="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
stop_speechd() {
    if [ -s "$speechd_pid_file" ]; then
        kill "$(cat "$speechd_pid_file")" 2>/dev/null || true
    fi
}
# SCREEN_READER_LOG=FILE keeps Orca's log there, for a look at what it did.
keep_log() {
    [ -n "${SCREEN_READER_LOG:-}" ] || return 0
    kill "$orca_pid" 2>/dev/null || true
    poll 100 ended "$orca_pid" || true
    cp "$log" "$SCREEN_READER_LOG"
}
trap 'keep_log; stop_speechd; cleanup' EXIT

log="$WORK/orca.log" speech_log="$WORK/speechd/speech-dispatcher.log"
orca --replace -u "$WORK/orca-prefs" --debug-file="$log" >"$WORK/orca.out" 2>&1 &
orca_pid=$!
HELPER_PIDS="$HELPER_PIDS $orca_pid"

# The utterances that Orca has sent to speech-dispatcher, one a line, as speech-dispatcher
# logs them on arrival (Orca's own log is written in blocks), without their markup; from
# line $1 of that log.
spoken_since() {
    tail -n +"$1" "$speech_log" 2>/dev/null |
        sed -n 's/^.*Queueing message |\(.*\)| with priority.*$/\1/p' |
        sed -e 's/<[^>]*>//g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&lt;/</g' \
            -e 's/&gt;/>/g' -e 's/&amp;/\&/g'
}
# How many of Orca's utterances since log line $1 are the text $2 whole: the text alone, or
# with the period, the role or the pause that Orca adds after it.
count_spoken() {
    spoken_since "$1" | grep -cE "^(notification )?$(sed 's/[][\.*^$?+(){}|/]/\\&/g' <<<"$2")([ .]|$)" || true
}
heard() { [ "$(count_spoken "$1" "$2")" -ge 1 ]; }
# The log's length now: what is spoken after an action is looked for from here on. The
# result of the action before, looked for from the mark before, must by now have been
# spoken once only.
told="" told_after=""
mark() {
    if [ -n "$told" ]; then
        times=$(count_spoken "$mark_at" "$told")
        [ "$times" -eq 1 ] || fail "after $told_after Orca said «$told» $times times:
$(spoken_since "$mark_at")"
    fi
    told=""
    mark_at=$(($(wc -l <"$speech_log") + 1))
}
# Waits up to 60 s until Orca has spoken $1 since the mark, and then checks that it said it
# once; $2 names what brought it.
expect_spoken() {
    poll 600 heard "$mark_at" "$1" ||
        fail "after $2 Orca did not say «$1»; it said:
$(spoken_since "$mark_at")"
    # Once the action's boxes have closed and the focus has settled, no second time.
    times=$(count_spoken "$mark_at" "$1")
    [ "$times" -eq 1 ] || fail "after $2 Orca said «$1» $times times"
    echo "ok: after $2 Orca says «$1»"
    told=$1 told_after=$2
}

poll 900 heard 1 "Screen reader on" || fail "Orca did not start: $(tail -n 5 "$WORK/orca.out")"
mark
start_game_active
expect_spoken '"Кварлин слов" frame' "the start"
told="" # the frame is read again whenever a box closes

# The names, on the accessibility bus.
read_game() {
    "$python" "$reader" read >"$WORK/read.txt" 2>/dev/null
}
poll 100 read_game || fail "the reader did not find the game: $(cat "$WORK/read.txt")"
[ "$(head -n 1 "$WORK/read.txt")" = "Кварлин слов" ] ||
    fail "the application is named «$(head -n 1 "$WORK/read.txt")», not «Кварлин слов»"
grep -qx 'menu item|Справка|Справка' "$WORK/read.txt" ||
    fail "no menu named «Справка»: $(grep 'menu item' "$WORK/read.txt" | head -n 3)"
echo "ok: the application «Кварлин слов», its menu «Справка»"

# The word field's text, as the window shows it.
field_text() {
    accessible_texts "$game" | sed -n 's/^field: //p'
}
# Answers the box that comes within 30 s with $1 (maybe nothing) and Return; $2 names it.
answer() {
    answer_within 300 "$1" || fail "no $2"
}
bucks=10 moves=10

# «новое слово»: the length box, answered; the mask and its length.
mark
click_button "$window" 55 160
answer "" "box with the new word's length"
mask=$(field_text)
[ "${#mask}" -eq 5 ] || fail "the word field shows «$mask», not a mask of «lemon»"
expect_spoken "$mask; букв: 5" "«новое слово»"

# The field on focus (Ctrl) is read whole.
mark
xdotool key ctrl
expect_spoken "$mask" "Ctrl, which gives the word field the focus,"

# «ход» with a letter that the mask hides: one letter opens, 10 bucks come.
hidden=""
for i in 0 1 2 3 4; do
    if [ "${mask:$i:1}" = "*" ]; then
        word=lemon
        hidden=${word:$i:1}
        break
    fi
done
mark
click_button "$window" 157 122
answer "$hidden" "box asking for a letter"
poll 300 eval '[ "$(field_text)" != "$mask" ]' || fail "«$hidden» opened nothing in «$mask»"
mask=$(field_text)
bucks=$((bucks + 10)) moves=$((moves - 1))
expect_spoken "открыто букв: 1; $mask; у вас $bucks буксов; ход: $moves" "a move with «$hidden»"

# «ход» with «q», which «lemon» does not hold: the fine.
mark
click_button "$window" 157 122
answer q "box asking for a letter"
bucks=$((bucks - 10)) moves=$((moves - 1))
expect_spoken "такой буквы нет; у вас $bucks буксов; ход: $moves" "a move with «q»"

# How many letters the mask hides.
hidden_letters() {
    tr -cd '*' <<<"$mask" | wc -c
}
# «скажу слово» with «lemon»: the word, its congratulation, 50 bucks.
mark
click_button "$window" 263 160
answer lemon "box asking for the word"
answer "" "congratulation"
bucks=$((bucks + 50))
expect_spoken "открыто букв: $(hidden_letters); lemon; у вас $bucks буксов" "the word said right"
solved=1

# A new word, and a letter bought at a position the mask hides. One purchase in 30 ends in
# bankruptcy instead: then the next word is said right, which pays for the letter, and the
# purchase is tried again.
new_word() {
    mark
    click_button "$window" 55 160
    answer "" "box with the new word's length"
    mask=$(field_text)
    lines=""
    [ "$moves" -eq 10 ] || lines="; ход: 10"
    moves=10
    expect_spoken "$mask; букв: 5$lines" "«новое слово» after a solved word"
}
say_right() {
    opened=$(hidden_letters)
    mark
    click_button "$window" 263 160
    answer lemon "box asking for the word"
    answer "" "congratulation"
    bucks=$((bucks + 50)) solved=$((solved + 1))
}
new_word
bought=false
for _ in 1 2 3; do
    mark
    click_button "$window" 150 160
    poll 300 eval 'has_text "$game" "label: Буква стоит 30 буксов." ||
        has_text "$game" "label: Вы банкрот!"' || fail "no box after «куплю букву»"
    if has_text "$game" "label: Вы банкрот!"; then
        answer "" "bankruptcy's box"
        bucks=0
        expect_spoken "у вас 0 буксов" "a bankruptcy"
        say_right
        expect_spoken "открыто букв: $opened; lemon; у вас $bucks буксов" "the word said right"
        new_word
        continue
    fi
    answer "" "price question" # «Да»
    position=""
    for i in 0 1 2 3 4; do
        if [ "${mask:$i:1}" = "*" ]; then
            position=$((i + 1))
            break
        fi
    done
    answer "$position" "box asking for the position"
    poll 300 eval '[ "$(field_text)" != "$mask" ]' || fail "buying letter $position opened nothing"
    mask=$(field_text)
    bucks=$((bucks - 30))
    expect_spoken "открыто букв: 1; $mask; у вас $bucks буксов" "a letter bought at $position"
    bought=true
    break
done
$bought || fail "three purchases in a row ended in bankruptcy"

# «скажу слово» with «xyz»: the wrong word's box, and the fine.
mark
say_wrong_word ""
answer "" "box of the wrong word"
bucks=$((bucks - 30))
expect_spoken "у вас $bucks буксов" "a wrong word"

# Words said right up to the fifth, which makes the player a master.
say_right
expect_spoken "открыто букв: $opened; lemon; у вас $bucks буксов" "the word said right"
while [ "$solved" -lt 4 ]; do
    new_word
    say_right
    expect_spoken "открыто букв: $opened; lemon; у вас $bucks буксов" "the word said right"
done
new_word
opened=$(hidden_letters)
mark
click_button "$window" 263 160
answer lemon "box asking for the word"
poll 300 heard "$mark_at" "Игра dialog Поздравляю! Вы мастер!" ||
    fail "Orca did not read the master's box: $(spoken_since "$mark_at")"
echo "ok: Orca reads the box «Поздравляю! Вы мастер!»"
answer "" "master's box"
bucks=$((bucks + 50))
expect_spoken "открыто букв: $opened; lemon; у вас $bucks буксов; играет: мастер" "the fifth word said right"

# Qt's bridge sends a changed name or description without its text, on which Orca fails;
# the game changes neither of its window's controls to tell a result. (A box's own title,
# buttons and line are named as Qt builds them, which Orca may take for a change of the
# focus in the moment the box comes.) Orca writes out the rest of its log as it ends.
mark
kill "$orca_pid"
poll 300 ended "$orca_pid" || fail "Orca did not end"
bad=$(grep -a "bad content sent to speak" "$log" | grep -aE "\[(notification|label|frame) |\
\[push button \| (новое слово|ход|скажу слово|куплю букву)\]|\[text \| слово\]" || true)
[ -z "$bad" ] || fail "Orca was sent what it cannot speak: $(head -n 3 <<<"$bad")"
echo "ok: Orca was sent nothing of the window's that it cannot speak"
