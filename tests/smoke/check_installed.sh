#!/bin/bash
# Installs the build into a fresh staging folder with `cmake --install`, as `make install`
# and the Debian package do, and checks what lands where.
#
# usage: check_installed.sh BUILD_DIR DESTDIR PREFIX GAMEDIR LINKDIR APP_ID CUE_FILE...
#   GAMEDIR and LINKDIR: where the program and the link to it go, relative to PREFIX
#   APP_ID: the application id that names the desktop files
#   CUE_FILE: the names of the cue files in sound/, as the build knows them
set -euo pipefail

[ $# -ge 7 ] || { echo "usage: check_installed.sh BUILD_DIR DESTDIR PREFIX GAMEDIR LINKDIR APP_ID CUE_FILE..." >&2; exit 2; }
build="$1"
destdir="$2"
prefix="$3"
gamedir="$4"
linkdir="$5"
readonly ID="$6"
shift 6
cues=("$@")

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$destdir"
DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
root="$destdir$prefix"

# The program and its data in one folder, the link a relative one to it.
game="$root/$gamedir/kvarlin"
link="$root/$linkdir/kvarlin"
[ -f "$game" ] && [ -x "$game" ] || fail "no program at $gamedir/kvarlin"
[ -L "$link" ] || fail "$linkdir/kvarlin is not a symbolic link"
target=$(readlink "$link")
[ "$target" = "$(realpath -m -s --relative-to="/$linkdir" "/$gamedir/kvarlin")" ] ||
    fail "$linkdir/kvarlin points to $target"
[ "$(realpath "$link")" = "$(realpath "$game")" ] || fail "$linkdir/kvarlin does not reach the program"
cmp -s "$build/game/words.dat" "$root/$gamedir/words.dat" || fail "$gamedir/words.dat is not the built word list"
cmp -s "$build/game/kvarlin-sound.so" "$root/$gamedir/kvarlin-sound.so" || fail "$gamedir/kvarlin-sound.so is not the built sound module"
for cue in "${cues[@]}"; do
    cmp -s "$build/game/sound/$cue" "$root/$gamedir/sound/$cue" ||
        fail "$gamedir/sound/$cue is not the built cue"
done

# Desktop integration, all under the one id.
desktop="$root/share/applications/$ID.desktop"
[ -f "$desktop" ] || fail "no share/applications/$ID.desktop"
grep -qx "Name=Кварлин слов" "$desktop" || fail "the desktop entry's Name is not «Кварлин слов»"
grep -qx "Exec=kvarlin" "$desktop" || fail "the desktop entry does not run kvarlin"
grep -qx "Icon=$ID" "$desktop" || fail "the desktop entry's icon is not $ID"
grep -qx "Categories=Game;LogicGame;" "$desktop" || fail "the desktop entry's categories"
grep -q "^Comment=." "$desktop" && grep -q "^Comment\[ru\]=." "$desktop" ||
    fail "the desktop entry lacks an English or a Russian comment"
# In a Russian desktop every text of the entry reads in Russian: its [ru] form, or else
# the untranslated one, has Cyrillic letters.
for key in Name GenericName Comment Keywords; do
    text=$(sed -n "s/^$key\[ru\]=//p" "$desktop")
    [ -n "$text" ] || text=$(sed -n "s/^$key=//p" "$desktop")
    LC_ALL=C.UTF-8 grep -qP '\p{Cyrillic}' <<<"$text" || fail "the desktop entry's $key does not read in Russian: $text"
done
metainfo="$root/share/metainfo/$ID.metainfo.xml"
[ -f "$metainfo" ] || fail "no share/metainfo/$ID.metainfo.xml"
grep -q "<id>$ID</id>" "$metainfo" || fail "the metainfo's id is not $ID"
grep -q "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $ID.desktop"
icons="$root/share/icons/hicolor"
grep -q "<svg" "$icons/scalable/apps/$ID.svg" 2>/dev/null || fail "no scalable icon"
for size in 48 64 128 256; do
    png="$icons/${size}x${size}/apps/$ID.png"
    [ -f "$png" ] || fail "no ${size}x$size icon"
    file -b "$png" | grep -q "^PNG image data, $size x $size," ||
        fail "the ${size}x$size icon is $(file -b "$png")"
done
echo "PASS"
