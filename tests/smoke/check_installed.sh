#!/bin/bash
# Installs the build into a fresh staging folder with `cmake --install`, as `make install`
# and the Debian package do, and checks what lands where.
#
# usage: check_installed.sh BUILD_DIR DESTDIR PREFIX
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: check_installed.sh BUILD_DIR DESTDIR PREFIX" >&2; exit 2; }
build="$1"
destdir="$2"
prefix="$3"
readonly ID=io.github.kvarlin.Kvarlin

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$destdir"
DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
root="$destdir$prefix"

# The program and its data in one folder, bin/kvarlin a relative link to it.
game="$root/lib/kvarlin/kvarlin"
[ -f "$game" ] && [ -x "$game" ] || fail "no program at lib/kvarlin/kvarlin"
[ -L "$root/bin/kvarlin" ] || fail "bin/kvarlin is not a symbolic link"
target=$(readlink "$root/bin/kvarlin")
[ "$target" = "../lib/kvarlin/kvarlin" ] || fail "bin/kvarlin points to $target"
[ "$(realpath "$root/bin/kvarlin")" = "$(realpath "$game")" ] || fail "bin/kvarlin does not reach the program"
cmp -s "$build/game/words.dat" "$root/lib/kvarlin/words.dat" || fail "lib/kvarlin/words.dat is not the built word list"
cmp -s "$build/game/kvarlin-sound.so" "$root/lib/kvarlin/kvarlin-sound.so" || fail "lib/kvarlin/kvarlin-sound.so is not the built sound module"
for cue in new sound op loss slwhist cat word fanfar; do
    cmp -s "$build/game/sound/$cue.wav" "$root/lib/kvarlin/sound/$cue.wav" ||
        fail "lib/kvarlin/sound/$cue.wav is not the built cue"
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
