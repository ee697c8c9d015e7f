#!/bin/bash
# Checks manual pages the way man-db reads them: each page formats without a warning from
# groff or man (`man --warnings`), its NAME line can be read for whatis and apropos
# (lexgrog), no @placeholder@ of the page's template is left in it, and it names each TEXT
# that --mentions gives.
#
# usage: check_manual_pages.sh [--mentions TEXT]... PAGE...
set -euo pipefail

mentions=()
while [ $# -gt 0 ]; do
    case "$1" in
        --mentions) mentions+=("$2"); shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: check_manual_pages.sh [--mentions TEXT]... PAGE..." >&2; exit 2; }

failed=0
fail() { echo "FAIL: $1: $2" >&2; failed=1; }

for page in "$@"; do
    if [ ! -s "$page" ]; then
        fail "$page" "no such page"
        continue
    fi
    # The page as a reader sees it; every warning groff or man gives goes to stderr.
    if ! warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -E UTF-8 -l "$page" 2>&1 >/dev/null); then
        fail "$page" "man could not format it: $warnings"
    elif [ -n "$warnings" ]; then
        fail "$page" "man warns: $warnings"
    fi
    if ! whatis=$(lexgrog "$page" 2>&1); then
        fail "$page" "lexgrog cannot read its NAME section: $whatis"
    elif ! grep -q ': ".* - ..*"$' <<<"$whatis"; then
        fail "$page" "its NAME line is not \"name - what it is\": $whatis"
    fi
    if grep -q '@[A-Z_]*@' "$page"; then
        fail "$page" "a placeholder is left: $(grep -o '@[A-Z_]*@' "$page" | head -1)"
    fi
    text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
    for m in "${mentions[@]}"; do
        grep -qF -- "$m" <<<"$text" || fail "$page" "does not mention $m"
    done
done
[ "$failed" -eq 0 ] || exit 1
echo "PASS: $# pages"
