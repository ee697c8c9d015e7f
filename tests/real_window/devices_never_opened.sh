#!/bin/bash
# Nothing in the game's folder is opened before it is known to be a regular file: a
# device, a named pipe or a folder under the name of words.dat, of a cue or of the sound
# module is only looked at (O_PATH), never opened, and gives what a missing file gives.
# A regular file is opened through the descriptor that was looked at (/proc/self/fd).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/trace.sh"

start_xvfb
prepare_dirs
readonly CALLS=open,openat
program=$WORK/program
mv "$program/words.dat" "$WORK/words.dat"
mv "$program/kvarlin-sound.so" "$WORK/kvarlin-sound.so"
log=$WORK/trace.log

# Puts a thing of kind $2 at path $1.
plant() {
    rm -rf "$1"
    case $2 in
    device) ln -s /dev/zero "$1" ;;
    fifo) mkfifo "$1" ;;
    folder) mkdir "$1" ;;
    esac
}

# words.dat: the box that says it cannot be read, and exit status 1 once it is answered.
for kind in device fifo folder; do
    plant "$program/words.dat" "$kind"
    start_traced "$program/kvarlin" "$CALLS" "$log"
    [ -n "$window" ] || fail "words.dat a $kind: no box; $(traced_state)"
    [ "$(xdotool getwindowname "$window")" = "Игра" ] || fail "words.dat a $kind: the first window is no box"
    end_traced Return 3
    [ "$EXIT_STATUS" -eq 1 ] || fail "words.dat a $kind: exit status $EXIT_STATUS, not 1"
    only_looked_at "$log" /words.dat
done
rm -rf "$program/words.dat"
cp "$WORK/words.dat" "$program/words.dat"
echo "ok: a device, a pipe and a folder as words.dat were only looked at"

# The cues: the new word's cue a device, the move's a pipe; the game plays on in silence.
# The sound module: a pipe, a device or a folder in its place is silence at once, and the
# game answers as before.
click_new_word() {
    click_button "$window" 55 160
    wait_box "$game" 50 >/dev/null || fail "$1: «новое слово» gave no box: the game hangs"
}
cp "$WORK/kvarlin-sound.so" "$program/kvarlin-sound.so"
plant "$program/sound/new.wav" device
plant "$program/sound/sound.wav" fifo
start_traced "$program/kvarlin" "$CALLS" "$log"
[ -n "$window" ] || fail "no window with the cues replaced; $(traced_state)"
click_new_word "cues replaced"
answer_within 50 "" || fail "cues replaced: the length box closed unanswered" # then new.wav
click_button "$window" 156 123 # «ход»: sound.wav, then the letter box
answer_within 50 "о" || fail "cues replaced: «ход» gave no box: the game hangs"
end_traced Escape 8
[ "$EXIT_STATUS" -eq 0 ] || fail "cues replaced: exit status $EXIT_STATUS"
only_looked_at "$log" /sound/new.wav
only_looked_at "$log" /sound/sound.wav
only_looked_at "$log" /kvarlin-sound.so
grep -qE 'openat\(AT_FDCWD, "/proc/self/fd/[0-9]+", O_RDONLY' "$log" ||
    fail "no regular file was opened through the descriptor that was looked at"
echo "ok: a device and a pipe as cues were only looked at, and the module loaded through its descriptor"

for kind in fifo device folder; do
    plant "$program/kvarlin-sound.so" "$kind"
    start_traced "$program/kvarlin" "$CALLS" "$log"
    [ -n "$window" ] || fail "the module a $kind: no window; $(traced_state)"
    click_new_word "the module a $kind"
    end_traced Escape 6
    [ "$EXIT_STATUS" -eq 0 ] || fail "the module a $kind: exit status $EXIT_STATUS"
    only_looked_at "$log" /kvarlin-sound.so
done
echo "ok: a pipe, a device and a folder as the sound module are silence, and only looked at"
