#!/bin/bash
# kvarlin-words against hostile lists and endings: a list whose word file the game would not
# read, characters that a player cannot type (refused by encode and named by check, with
# line, character and byte), an escape sequence for the terminal (decode and check print it
# escaped, never raw), input that is not UTF-8, a pipe as the list, OUT the list itself;
# and a run ended by the file-size limit, SIGUSR1, SIGALRM, a full disk whose message
# cannot be told, or a folder link turned elsewhere meanwhile: no temporary file is left.
set -eu
WORDS=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kvarlin-words-hostile.XXXXXX")
cleanup() {
    [ -z "${flipper:-}" ] || kill "$flipper" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cd "$WORK"
# No temporary file of the tool anywhere under $1 (default: here).
no_temporary() { # $1: the case, $2: the folder
    local left
    left=$(find "${2:-.}" -name '.kvw-*' 2>/dev/null || true)
    [ -z "$left" ] || fail "$1: temporary files left: $left"
}
# A list of eight lines whose second line is «кар» + $2 + «тошка» (the drawable lines
# hold a word of each band), written to $1.
list_with() {
    printf 'кот\nкар%bтошка\nвелосипедист\nдом\nлес\nсад\nмир\nсон\n' "$2" >"$1"
}

# --- Characters a player cannot type. In the list, «кот\n» takes bytes 1-7 and «кар» 8-13,
# so the character is character 4 of line 2 at byte 14. In words.dat, line 1 and its CR LF
# are characters 1-5, so the character is the file's character 9: bytes 25-27.
# name | the bytes (printf %b) | how it is named | how decode shows it
untypable=(
    "no-break space|\\xc2\\xa0|a no-break space (U+00A0)|\\u00A0"
    "soft hyphen|\\xc2\\xad|a soft hyphen (U+00AD)|\\u00AD"
    "TAB|\\t|the control character TAB (U+0009)|\\x09"
    "U+0001|\\x01|the control character U+0001|\\x01"
    "DEL|\\x7f|the control character DEL (U+007F)|\\x7F"
    "U+0098|\\xc2\\x98|the control character U+0098|\\u0098"
    "ESC|\\x1b|the control character ESC (U+001B)|\\x1B"
    "BEL|\\x07|the control character BEL (U+0007)|\\x07"
    "NUL|\\x00|the control character NUL (U+0000)|\\x00"
    "a lone CR|\\r|the control character CR (U+000D)|\\x0D"
)
for row in "${untypable[@]}"; do
    IFS='|' read -r name bytes named shown <<<"$row"
    list_with list.txt "$bytes"
    status=0
    "$WORDS" encode list.txt OUT 2>err.txt || status=$?
    [ "$status" = 1 ] || fail "$name: encode gave $status, not 1"
    grep -qF "list.txt:2: character 4 (byte 14) is $named, which a player cannot type" err.txt ||
        fail "$name: encode does not place it: $(cat -v err.txt)"
    [ ! -e OUT ] || fail "$name: OUT was written without --force"
    "$WORDS" encode --force list.txt OUT 2>err.txt || fail "$name: --force did not write it"
    status=0
    "$WORDS" check OUT >check.txt || status=$?
    [ "$status" = 1 ] || fail "$name: check gave $status, not 1"
    grep -qF "problem: line 2: character 4 (byte 25) is $named, which a player cannot type, in \"кар${shown}тошка\"" check.txt ||
        fail "$name: check does not name it: $(cat -v check.txt)"
    "$WORDS" decode OUT >decoded.txt || fail "$name: decode failed"
    [ "$(sed -n 2p decoded.txt)" = "кар${shown}тошка" ] ||
        fail "$name: decode shows line 2 as $(sed -n 2p decoded.txt | cat -v)"
    # Nothing raw: no control byte but the line breaks, no no-break space, soft hyphen or
    # U+0098 in UTF-8.
    for out in decoded.txt check.txt err.txt; do
        LC_ALL=C grep -qP '[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\xa0\xad]' "$out" &&
            fail "$name: $out holds the character raw: $(cat -v "$out")"
    done
    rm -f OUT
done
echo "ok: ${#untypable[@]} characters a player cannot type are refused, placed and shown escaped"

# --- An escape sequence that would set the terminal's title: shown, never sent. Its BEL
# follows «кар», ESC ] 0 ; and «взломано»: character 16 of line 2, the file's character 20,
# bytes 61-63.
list_with list.txt '\x1b]0;взломано\x07'
"$WORDS" encode --force list.txt OUT 2>/dev/null
"$WORDS" decode OUT >decoded.txt
[ "$(sed -n 2p decoded.txt)" = 'кар\x1B]0;взломано\x07тошка' ] || fail "the escape sequence is decoded as $(sed -n 2p decoded.txt | cat -v)"
"$WORDS" check OUT >check.txt || true
LC_ALL=C grep -q $'\x1b' decoded.txt check.txt && fail "an ESC byte reached the terminal"
grep -qF 'character 16 (byte 61) is the control character BEL (U+0007)' check.txt ||
    fail "check does not place the BEL that ends the sequence: $(cat -v check.txt)"
rm -f OUT
echo "ok: an escape sequence in a word is printed escaped by decode and check"

# --- The read limit: the game reads no words.dat over 64 MiB (67108864 bytes). Three
# words of the bands, then 1,650,000 lines «велосипедист» (12 letters): 1,650,003 lines of
# 3 + 8 + 12 + 1,650,000 * 12 = 19,800,023 letters, and 1,650,002 CR LF pairs between them:
# 3 * (19,800,023 + 2 * 1,650,002) = 69,300,081 bytes.
{ printf '%s\n' кот картошка велосипедист; yes велосипедист | head -n 1650000; } >big.txt
status=0
"$WORDS" encode big.txt OUT 2>err.txt || status=$?
[ "$status" = 1 ] || fail "a list over the read limit: encode gave $status, not 1"
grep -qF 'big.txt: the game would refuse this list: its word file would take 69300081 bytes, and the game reads none larger than 64 MiB' err.txt ||
    fail "the read limit is not named: $(cat err.txt)"
[ ! -e OUT ] || fail "a list over the read limit was written"
"$WORDS" encode --force big.txt OUT 2>/dev/null || fail "--force did not write the big list"
[ "$(stat -c %s OUT)" = 69300081 ] || fail "the big words.dat has $(stat -c %s OUT) bytes"
"$WORDS" check OUT >check.txt 2>err.txt && fail "check passed a words.dat over the limit"
grep -qF 'larger than 64 MiB' err.txt || fail "check does not say why: $(cat err.txt)"
rm -f OUT big.txt
echo "ok: a list whose words.dat would pass the game's read limit is refused"

# --- Input that is not UTF-8, a pipe as the list, and OUT the list itself.
printf 'кот\nкар\xffтошка\n' >bad.txt
"$WORDS" encode bad.txt OUT 2>err.txt && fail "a list that is not UTF-8 was written"
grep -qF 'bad.txt:2: byte 14 (0xFF) is not valid UTF-8' err.txt || fail "the bad byte is not placed: $(cat err.txt)"
mkfifo pipe
"$WORDS" encode pipe OUT 2>err.txt && fail "a pipe was read as a list"
grep -qF 'pipe: is a named pipe (FIFO), not a regular file' err.txt || fail "the pipe is not named: $(cat err.txt)"
list_with list.txt ''
cp list.txt copy.txt
ln -s list.txt link.txt
ln list.txt hard.txt
for out in list.txt ./list.txt link.txt hard.txt; do
    "$WORDS" encode list.txt "$out" 2>err.txt && fail "OUT $out (the list itself) was written"
    grep -qF 'is the list being encoded; left as it is' err.txt || fail "OUT $out: no reason: $(cat err.txt)"
    cmp -s list.txt copy.txt || fail "OUT $out: the list was overwritten"
done
"$WORDS" encode --force list.txt list.txt || fail "--force did not write over the list"
[ "$("$WORDS" decode list.txt)" = "$(cat copy.txt)" ] || fail "--force over the list did not write the list"
rm -f list.txt link.txt hard.txt
no_temporary "the input cases"
echo "ok: bad UTF-8 and a pipe are placed and named; OUT the list itself is refused without --force"

# --- Endings. A list of 30,000 lines makes a words.dat of 3 * (3 + 8 + 12 + 29,997 * 3 +
# 2 * 29,999) = 450,036 bytes, past every limit below.
{ printf '%s\n' кот картошка велосипедист; yes дом | head -n 29997; } >list.txt

# The file-size limit with SIGXFSZ at its default: the signal ends the tool (128 + 25).
status=0
(ulimit -f 50 && exec env --default-signal=XFSZ "$WORDS" encode list.txt OUT) 2>/dev/null || status=$?
[ "$status" = 153 ] || fail "past the file-size limit: exit $status, not 153 (SIGXFSZ)"
[ ! -e OUT ] || fail "past the file-size limit: OUT was written"
no_temporary "SIGXFSZ"
echo "ok: SIGXFSZ at its default, past ulimit -f, leaves no temporary file"

# SIGUSR1 and SIGALRM, sent while the file is written (strace holds the tool in fsync).
for signal in USR1 ALRM; do
    strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2s \
        env --default-signal "$WORDS" encode list.txt OUT &
    tracer=$!
    tool=""
    for _ in $(seq 1 200); do
        tool=$(pgrep -P "$tracer" || true)
        [ -n "$tool" ] && ls -A | grep -q '^\.kvw-' && break
        sleep 0.05
    done
    ls -A | grep -q '^\.kvw-' || fail "SIG$signal: no temporary file while writing"
    kill -s "$signal" "$tool"
    status=0
    wait "$tracer" 2>/dev/null || status=$?
    [ "$status" -ne 0 ] || fail "SIG$signal: the tool ended with 0"
    [ ! -e OUT ] || fail "SIG$signal: OUT was written although the tool was ended"
    no_temporary "SIG$signal during the write"
done
echo "ok: SIGUSR1 and SIGALRM during the write leave no temporary file"

# A full disk, and stderr a pipe that nobody reads: the message ends the tool by SIGPIPE,
# so the new file must be gone before it. A 100 KiB tmpfs takes root and a mount namespace.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    mkdir small
    unshare -m bash -c '
        mount -t tmpfs -o size=100k kvarlin-full "$1" || exit 77
        python3 - "$2" "$3" "$1/OUT" <<PY
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
run = subprocess.run([sys.argv[1], "encode", sys.argv[2], sys.argv[3]], stderr=w)
print(run.returncode)
PY
        ls -A "$1" >"$1.left"' _ "$WORK/small" "$WORDS" "$WORK/list.txt" >status.txt || {
        status=$?
        [ "$status" = 77 ] && echo "note: no tmpfs could be mounted here; the full-disk case is left out"
        [ "$status" = 77 ] || fail "the full-disk case could not run: $status"
    }
    if [ -s small.left ] || [ -s status.txt ]; then
        [ -z "$(cat small.left)" ] || fail "a full disk left: $(cat small.left)"
        status=$(cat status.txt)
        [ "$status" = -13 ] || [ "$status" = 1 ] || fail "a full disk: the tool ended with $status"
        echo "ok: a full disk with a closed stderr leaves no temporary file (the tool ended with $status)"
    fi
else
    echo "note: not root or no mount namespace, so no small tmpfs; the full-disk case is left out"
fi

# A folder link turned back and forth between two folders while the tool runs: each run
# writes whole into one of them and leaves nothing in either.
mkdir -p a b
ln -s a link
( while :; do ln -s b link.new && mv -T link.new link; ln -s a link.new && mv -T link.new link; done ) &
flipper=$!
for run in $(seq 1 200); do
    "$WORDS" encode list.txt link/OUT 2>err.txt || fail "run $run through a turning link failed: $(cat err.txt)"
done
kill "$flipper"
wait "$flipper" 2>/dev/null || true
flipper=""
no_temporary "the turning link" a
no_temporary "the turning link" b
for out in a/OUT b/OUT; do
    [ ! -e "$out" ] || [ "$("$WORDS" decode "$out")" = "$(cat list.txt)" ] || fail "$out does not hold the list"
done
echo "ok: 200 runs through a folder link turned meanwhile all wrote whole and left nothing"
