#!/bin/bash
# kvarlin-words encode writes only what it was asked to write: an absent or regular OUT (a
# link at OUT is replaced by the new file, the file it led to left alone), never a device,
# a pipe, a folder or a socket; it keeps a replaced file's mode and owner, leaves no new
# file behind when it fails or is interrupted, takes any legal name, and writes no list
# that the game would refuse unless --force is given.
set -eu
WORDS=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kvarlin-words-encode.XXXXXX")
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cd "$WORK"
# Eight lines: the drawable ones (the first three) hold one word of each band.
printf '%s\n' кот картошка велосипедист дом лес сад мир сон >list.txt
expected=$(cat list.txt)
printf 'keep me\n' >victim
umask 022

# Nothing but the list, the victim, OUT and what a case names may lie in the folder: no
# temporary file, whatever happened.
no_leftovers() { # $1: the case, then the names that may be there
    local case=$1 left name
    local keep=(-e list.txt -e victim -e OUT -e err.txt)
    shift
    for name in "$@"; do keep+=(-e "$name"); done
    left=$(ls -A | grep -v -x "${keep[@]}" || true)
    [ -z "$left" ] || fail "$case: files left behind: $left"
}
holds_list() { # $1: the case, $2: the file
    [ -f "$2" ] && [ ! -L "$2" ] || fail "$1: $2 is not a plain file"
    [ "$("$WORDS" decode "$2")" = "$expected" ] || fail "$1: $2 does not hold the list"
}
victim_kept() {
    [ "$(cat victim)" = "keep me" ] || fail "$1: the victim was overwritten"
}

# --- Targets that are not files: each refused with its kind named, exit 1, left as it was.
make_socket() { python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1"; }
# name | how it is made | what the message calls it
hostile=(
    "FIFO|mkfifo OUT|a named pipe (FIFO)"
    "folder|mkdir OUT|a folder"
    "socket|make_socket OUT|a socket"
)
if [ "$(id -u)" -eq 0 ]; then
    # /dev/null's own numbers: were it opened and written, nothing would show, so the test
    # looks at the node itself afterwards.
    hostile+=("character device|mknod OUT c 1 3|a character device")
else
    echo "note: not root, so no device node can be made; the device case is left out"
fi
for row in "${hostile[@]}"; do
    IFS='|' read -r name make kind <<<"$row"
    eval "$make"
    before=$(stat -c '%F %i %t:%T' OUT)
    status=0
    "$WORDS" encode list.txt OUT 2>err.txt || status=$?
    [ "$status" = 1 ] || fail "$name at OUT: exit $status, not 1"
    grep -qF "is $kind; only a regular file is replaced" err.txt ||
        fail "$name at OUT: the message does not name it: $(cat err.txt)"
    [ "$(stat -c '%F %i %t:%T' OUT)" = "$before" ] || fail "$name at OUT was changed"
    no_leftovers "$name at OUT"
    rm -rf OUT err.txt
done
echo "ok: a FIFO, a folder, a socket and a device at OUT are refused and left as they were"

# --- Regular files and links that are replaced.
# A private file stays private, and another one keeps its odd mode.
for mode in 600 640 444; do
    printf 'old\n' >OUT
    chmod "$mode" OUT
    if [ "$mode" = 444 ] && [ "$(id -u)" -ne 0 ]; then
        # The user's own read-only file: refused, as any other tool refuses to write it.
        "$WORDS" encode list.txt OUT 2>err.txt && fail "a read-only OUT was replaced"
        grep -q "may not be written by you" err.txt || fail "no reason for a read-only OUT"
    else
        "$WORDS" encode list.txt OUT || fail "encode over a mode-$mode file failed"
        holds_list "mode $mode" OUT
        [ "$(stat -c %a OUT)" = "$mode" ] || fail "a mode-$mode OUT came back $(stat -c %a OUT)"
    fi
    no_leftovers "mode-$mode OUT"
    rm -f OUT err.txt
done
echo "ok: a replaced file keeps its mode (600, 640, 444)"

# A new file has the mode of the user's umask; a link at OUT, whatever it leads to, is
# replaced and the file it led to stays as it was.
for planted in "" victim /dev/null; do
    [ -z "$planted" ] || ln -s "$planted" OUT
    "$WORDS" encode list.txt OUT || fail "encode failed with OUT a link to '$planted'"
    holds_list "link to '$planted'" OUT
    [ "$(stat -c %a OUT)" = 644 ] || fail "link to '$planted': the new OUT has mode $(stat -c %a OUT)"
    victim_kept "link to '$planted'"
    [ -c /dev/null ] || fail "/dev/null is no longer a device"
    no_leftovers "link to '$planted'"
    rm -f OUT
done
echo "ok: a new OUT gets the umask's mode, and a link at OUT is replaced, not followed"

# The name of the old temporary file, planted as a link to the victim, is never followed.
ln -s victim OUT.part
"$WORDS" encode list.txt OUT || fail "encode failed with a link at OUT.part"
holds_list "a link at OUT.part" OUT
victim_kept "a link at OUT.part"
[ "$(readlink OUT.part)" = victim ] || fail "the planted link was touched"
rm -f OUT OUT.part

# The longest legal name (255 bytes) works: the temporary name is short.
long=$(printf 'с%.0s' $(seq 1 125))words # 125 two-byte letters and five more bytes
[ "${#long}" -eq 130 ] && [ "$(printf %s "$long" | wc -c)" -eq 255 ] || fail "the long name is not 255 bytes"
"$WORDS" encode list.txt "$long" || fail "encode to a 255-byte name failed"
holds_list "a 255-byte name" "$long"
no_leftovers "a 255-byte name" "$long"
rm -f "$long"
echo "ok: a 255-byte name is written"

# Another user's file in a folder that all may write is not replaced.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    chmod 755 "$WORK"
    mkdir shared
    chmod 777 shared
    printf 'root\x27s\n' >shared/OUT
    chmod 444 shared/OUT
    cp list.txt shared/list.txt
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$WORDS" encode shared/list.txt shared/OUT 2>err.txt &&
        fail "nobody replaced root's read-only file"
    grep -q "may not be written by you" err.txt || fail "no reason for root's file: $(cat err.txt)"
    [ "$(cat shared/OUT)" = "root's" ] && [ "$(stat -c %U shared/OUT)" = root ] ||
        fail "root's file was changed"
    [ "$(ls -A shared | LC_ALL=C sort | tr '\n' ' ')" = "OUT list.txt " ] || fail "files left in the shared folder: $(ls -A shared)"
    # Root replacing nobody's file gives it back to nobody, with its mode.
    printf 'old\n' >shared/theirs
    chown nobody:nogroup shared/theirs
    chmod 640 shared/theirs
    "$WORDS" encode list.txt shared/theirs || fail "root could not replace nobody's file"
    [ "$(stat -c '%U:%G %a' shared/theirs)" = "nobody:nogroup 640" ] ||
        fail "nobody's file came back as $(stat -c '%U:%G %a' shared/theirs)"
    rm -rf shared err.txt
    echo "ok: another user's read-only file is refused; a replaced file keeps its owner and group"
else
    echo "note: not root, so the owner cases are left out"
fi

# --- Failures and interruptions leave no temporary file.
# A write that fails: the file-size limit, with its signal ignored, makes write fail. (The
# message comes through a pipe, which the limit does not bind.)
status=0
said=$( (trap '' XFSZ && ulimit -f 0 && exec "$WORDS" encode list.txt OUT) 2>&1) || status=$?
[ "$status" = 1 ] || fail "encode past the file-size limit: exit $status, not 1"
grep -q "OUT: cannot be written: File too large" <<<"$said" || fail "no message for a failed write: $said"
[ ! -e OUT ] || fail "a failed write left OUT"
no_leftovers "a failed write"
# Each ending signal, sent while the file is written (strace holds the tool in fsync). A
# job that a script starts in the background has SIGINT ignored, and the tool keeps a
# signal ignored (nohup's SIGHUP too): env puts them back to their default first.
for signal in INT TERM HUP; do
    strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=2s \
        env --default-signal=INT,TERM,HUP "$WORDS" encode list.txt OUT &
    tracer=$!
    tool=""
    for _ in $(seq 1 100); do
        tool=$(pgrep -P "$tracer" || true)
        [ -n "$tool" ] && ls -A | grep -q '^\.kvw-' && break
        sleep 0.05
    done
    [ -n "$tool" ] || fail "SIG$signal: the tool did not start"
    ls -A | grep -q '^\.kvw-' || fail "SIG$signal: no temporary file while writing"
    kill -s "$signal" "$tool"
    status=0
    wait "$tracer" || status=$?
    [ "$status" -ne 0 ] || fail "SIG$signal: the tool ended with 0"
    [ ! -e OUT ] || fail "SIG$signal: OUT was written although the tool was stopped"
    no_leftovers "SIG$signal during the write"
done
echo "ok: a failed write and SIGINT, SIGTERM, SIGHUP during the write leave no temporary file"

# --- Lists the game would refuse: not written, with check's reasons, unless --force.
printf '' >empty.txt
printf '%s\n' кот картошка велосипедист дом лес >five.txt
printf '%s\n' кот дом лес сад мир сон сыр >short-only.txt
printf 'кот\nкарто\0шка\nвелосипедист\nдом\nлес\nсад\nмир\nсон\n' >nul.txt
# list | the reason given
refused=(
    "empty.txt|0 lines, the game needs at least 6"
    "five.txt|5 lines, the game needs at least 6"
    "short-only.txt|no drawable word in the medium (8-10 letters) band"
)
for row in "${refused[@]}"; do
    IFS='|' read -r list reason <<<"$row"
    "$WORDS" encode "$list" OUT 2>err.txt && fail "$list was written"
    grep -qF "the game would refuse this list: $reason" err.txt ||
        fail "$list: the reason is not given: $(cat err.txt)"
    [ ! -e OUT ] || fail "$list: OUT was written"
    "$WORDS" encode --force "$list" OUT || fail "$list: --force did not write it"
    check=$("$WORDS" check OUT || true)
    grep -qF "problem: $reason" <<<"$check" || fail "$list: check does not give the same reason: $check"
    rm -f OUT err.txt
done
echo "ok: an empty list, too few lines and a band without words are refused, as check says"

# A byte-order mark is named, with where it is.
printf '\xef\xbb\xbfкот\nкартошка\n' >bom.txt
"$WORDS" encode bom.txt OUT 2>err.txt && fail "a list with a byte-order mark was written"
grep -qF 'bom.txt:1: character 1 (byte 1) is a byte-order mark (U+FEFF)' err.txt ||
    fail "the byte-order mark is not named: $(cat err.txt)"
printf 'кот\nкарто\xe2\x80\x8bшка\n' >hidden.txt
"$WORDS" encode hidden.txt OUT 2>err.txt && fail "a list with a zero-width space was written"
grep -qF 'hidden.txt:2: character 6 (byte 18) is ' err.txt && grep -qF '(U+200B)' err.txt ||
    fail "the zero-width space is not placed: $(cat err.txt)"
[ ! -e OUT ] || fail "OUT was written from a list with a character outside Windows-1251"
echo "ok: a byte-order mark and an invisible character are named with their place"
