#!/bin/bash
# kvarlin-words encode writes a new file beside the target and renames it over the target:
# a link planted beside the target, or the target itself being a link, never makes it write
# anywhere else, a failure leaves no partial file behind, and the file is readable by all.
set -eu
WORDS=$1
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kvarlin-words-encode.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cd "$WORK"
printf 'кот\nдом\n' >list.txt
# кот, дом as the game reads them back.
expected=$(printf 'кот\nдом')
printf 'keep me\n' >victim

check_written() { # $1: what was planted
    [ "$(cat victim)" = "keep me" ] || fail "$1: the victim was overwritten"
    [ -f OUT ] && [ ! -L OUT ] || fail "$1: OUT is not a plain file"
    [ "$("$WORDS" decode OUT)" = "$expected" ] || fail "$1: OUT does not hold the list"
    [ "$(stat -c %a OUT)" = 644 ] || fail "$1: OUT has mode $(stat -c %a OUT), not 644"
    leftovers=$(ls -A | grep -v -x -e list.txt -e victim -e OUT -e OUT.part || true)
    [ -z "$leftovers" ] || fail "$1: files left behind: $leftovers"
}

umask 022
# The temporary name of old, a link to the victim.
ln -s victim OUT.part
"$WORDS" encode list.txt OUT || fail "encode failed with a link at OUT.part"
check_written "a link at OUT.part"
[ -L OUT.part ] && [ "$(readlink OUT.part)" = victim ] || fail "the planted link was touched"
rm -f OUT OUT.part

# The target itself a link: replaced by the new file, the file it led to left alone.
ln -s victim OUT
"$WORDS" encode list.txt OUT || fail "encode failed with OUT a link"
check_written "OUT a link to the victim"
rm -f OUT

# A target that cannot be replaced: an error, and nothing left behind.
mkdir OUT
if "$WORDS" encode list.txt OUT 2>err.txt; then
    fail "encode over a folder reported success"
fi
grep -q "cannot be written" err.txt || fail "no message for a folder at OUT: $(cat err.txt)"
rm err.txt
leftovers=$(ls -A | grep -v -x -e list.txt -e victim -e OUT || true)
[ -z "$leftovers" ] || fail "a failed encode left: $leftovers"
echo "ok: encode writes only its own new file and renames it"
