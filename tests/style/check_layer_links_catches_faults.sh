#!/bin/bash
# Runs check_layer_links.sh on the layer table, CMake's link lines and the doc as they are,
# and with one fault put into a copy of one of them at a time, and expects the first to pass
# and each fault to fail for its own reason.
#
# usage: check_layer_links_catches_faults.sh CHECKER TABLE LINKS DOC [every]
set -euo pipefail
checker="$1"
table="$2"
links="$3"
doc="$4"
every="${5:-}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# what @ the file changed (table, links or doc) @ the sed script that changes it @ what the
# check must say
cases=(
    "a library that links one more of the game's@links@s#^kvarlin_keyboard_menu|kvarlin_rules\$#&;kvarlin_ui#@kvarlin_keyboard_menu: CMake links \"kvarlin_rules kvarlin_ui\""
    "a library whose links come in another order@links@s#^kvarlin_rules|.*#kvarlin_rules|kvarlin_base;kvarlin_wordlist;kvarlin_cue_player_interface#@kvarlin_rules: CMake links \"kvarlin_base kvarlin_wordlist"
    "a row that names a library CMake does not make@table@s#^link | kvarlin_ui #link | kvarlin_gui #@kvarlin_gui: CMake was not asked"
    "a library of the table that this build lacks@links@s#^kvarlin_wordlist|.*#kvarlin_wordlist|not built#@kvarlin_wordlist: no such target"
    "the doc's table behind the layer table@doc@s#^| \`kvarlin_ui\` | \`src/ui\` |.*#| \`kvarlin_ui\` | \`src/ui/qt\` | Qt |#@its table of the libraries is not the layer table's"
)

. "$(dirname "$0")/../support/expect_check.sh"
expect_check "the table, the links and the doc as they are" pass \
    bash "$checker" "$table" "$links" "$doc" $every
for c in "${cases[@]}"; do
    IFS='@' read -r name which script expected <<<"$c"
    cp "$table" "$tmp/table"
    cp "$links" "$tmp/links"
    cp "$doc" "$tmp/doc"
    cp "$tmp/$which" "$tmp/before"
    sed -i "$script" "$tmp/$which"
    if cmp -s "$tmp/$which" "$tmp/before"; then
        check_went_wrong "$name: the fault could not be put in" ""
        continue
    fi
    # A library that this build lacks is a fault only where every library is built.
    expect_check "$name" "$expected" bash "$checker" "$tmp/table" "$tmp/links" "$tmp/doc" \
        $([[ $which == links && $script == *"not built"* ]] && echo every || echo "$every")
done
finish_checks "the layer links check"
