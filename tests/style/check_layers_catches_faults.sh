#!/bin/bash
# Runs check_layers.sh over a copy of src, as it is and with one include out of its layer
# added at a time, and expects the copy to pass and each changed one to fail for that file.
#
# usage: check_layers_catches_faults.sh CHECKER SRC_DIR
set -euo pipefail
checker="$1"
src="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# what | the file it goes into | the line added | what the check must say
cases=(
    "the word list reaching into the rules|wordlist/word_file.cpp|#include \"rules/game.h\"|wordlist/word_file.cpp: includes \"rules/game.h\""
    "the rules including Qt|rules/game.cpp|#include <QString>|rules/game.cpp: includes <QString>"
    "the base library including a system header it needs not|base/utf8.cpp|#include <dlfcn.h>|base/utf8.cpp: includes <dlfcn.h>"
    "the sound reaching into the word list|audio/cue_file.cpp|#include \"wordlist/word_file.h\"|audio/cue_file.cpp: includes \"wordlist/word_file.h\""
    "the sound reaching into the rest of the rules|audio/cue_file.cpp|#include \"rules/game.h\"|audio/cue_file.cpp: includes \"rules/game.h\""
    "the cue player of the program reaching into the window|app/sound_module_cue_player.cpp|#include \"ui/input/cue_wait.h\"|app/sound_module_cue_player.cpp: includes \"ui/input/cue_wait.h\""
    "the key handlers reaching into the window|keyboard_menu/keyboard.cpp|#include \"ui/window/game_window.h\"|keyboard_menu/keyboard.cpp: includes \"ui/window/game_window.h\""
    "the key handlers including Qt|keyboard_menu/menu_boxes.cpp|#include <QString>|keyboard_menu/menu_boxes.cpp: includes <QString>"
    "the frame reaching into the window|ui/frame/title_bar.cpp|#include \"ui/window/game_window.h\"|ui/frame/title_bar.cpp: includes \"ui/window/game_window.h\""
    "the input routing reaching into the boxes|ui/input/key_map.cpp|#include \"ui/boxes/boxes.h\"|ui/input/key_map.cpp: includes \"ui/boxes/boxes.h\""
    "the input routing reaching into the rules|ui/input/key_owners.cpp|#include \"rules/game.h\"|ui/input/key_owners.cpp: includes \"rules/game.h\""
    "main reaching past the window into its boxes|app/main.cpp|#include \"ui/boxes/boxes.h\"|app/main.cpp: includes \"ui/boxes/boxes.h\""
    "a folder that is no layer|extra/helper.cpp|#include <string>|extra/helper.cpp: its folder is no layer"
)

. "$(dirname "$0")/../support/expect_check.sh"
cp -r "$src" "$tmp/good"
expect_check "the tree as it is" pass bash "$checker" "$tmp/good"
for c in "${cases[@]}"; do
    IFS='|' read -r name file line expected <<<"$c"
    rm -rf "$tmp/bad"
    cp -r "$src" "$tmp/bad"
    mkdir -p "$(dirname "$tmp/bad/$file")"
    echo "$line" >>"$tmp/bad/$file"
    expect_check "$name" "$expected" bash "$checker" "$tmp/bad"
done
finish_checks "the layer check"
