#!/bin/bash
# Feeds check_manual_pages.sh a good page and broken copies of it, and expects the good one
# to pass and each broken one to fail for its own reason.
#
# usage: manual_page_check_catches_faults.sh CHECKER
set -euo pipefail
checker="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cat >"$tmp/good.6" <<'PAGE'
.TH TOY 6 "2026-12-22" "toy 1" "Games"
.SH NAME
toy \- a toy game
.SH FILES
.I /usr/lib/games/toy/words.dat
PAGE

# name | sed expression that breaks the good page | what the checker must say
cases=(
    "unknown macro|s/^\.SH FILES/.XX FILES/|man warns"
    "no NAME section|/^\.SH NAME/,+1d|NAME"
    "NAME without a description|s/^toy .*/toy/|NAME"
    "placeholder left|s#/usr/lib/games/toy#@GAMEDIR@#|a placeholder is left"
    "the file not named|s#words.dat#list.dat#|does not mention"
)

. "$(dirname "$0")/../support/expect_check.sh"
expect_check "a good page" pass bash "$checker" --mentions /usr/lib/games/toy/words.dat "$tmp/good.6"
for c in "${cases[@]}"; do
    IFS='|' read -r name expr expected <<<"$c"
    sed -e "$expr" "$tmp/good.6" >"$tmp/bad.6"
    expect_check "$name" "$expected" \
        bash "$checker" --mentions /usr/lib/games/toy/words.dat "$tmp/bad.6"
done
finish_checks "the manual-page check"
