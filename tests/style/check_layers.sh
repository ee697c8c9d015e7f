#!/bin/bash
# Every file under src includes only what its layer may (docs/architecture.md tells why):
# the project's headers of the layers it stands on, by their folder or by name, and, in the
# plain C++ layers, the C++ standard library and the few system headers named here.
#
# usage: check_layers.sh SRC_DIR
set -euo pipefail
src="$1"

# folder, or one file | the project headers it may include: a folder ends in /, and a
# folder after ! is left out of the ones before it | the system headers it may include:
# "std" is the C++ standard library (a lower-case name without an extension), "any" is
# whatever the toolkits and the system offer.
layers=(
    "base|base/|std fcntl.h sys/stat.h unistd.h"
    "wordlist|base/ wordlist/|std"
    "rules|base/ wordlist/ rules/|std"
    "keyboard_menu|base/ rules/ keyboard_menu/|std"
    "ui/window|base/ rules/ keyboard_menu/ ui/|any"
    "ui/field|base/ rules/ keyboard_menu/ ui/|any"
    "ui/boxes|base/ rules/ keyboard_menu/ ui/|any"
    "ui/input|base/ rules/ keyboard_menu/ ui/|any"
    "ui/frame|base/ rules/ keyboard_menu/ ui/|any"
    "ui/reader|base/ rules/ keyboard_menu/ ui/|any"
    "audio|audio/ base/ rules/cue.h rules/cue_player.h rules/names.h|any"
    "app|app/ audio/sound_module.h base/ rules/|any"
    # The one file that builds the window and hands it the host, the cues and the wait.
    "app/main.cpp|app/ base/ rules/ ui/|any"
)

# The entry of `file` (relative to src): its own, or else its folder's.
rule_of() {
    local file="$1" folder entry
    folder=$(dirname "$file")
    for entry in "${layers[@]}"; do
        if [[ "${entry%%|*}" == "$file" ]]; then
            echo "$entry"
            return
        fi
    done
    for entry in "${layers[@]}"; do
        if [[ "${entry%%|*}" == "$folder" ]]; then
            echo "$entry"
            return
        fi
    done
}

allowed_project() { # header, allowed list
    local header="$1" allowed
    for allowed in $2; do
        if [[ "$allowed" == !* && "$header" == "${allowed#!}"* ]]; then
            return 1
        fi
    done
    for allowed in $2; do
        if [[ "$allowed" == */ && "$header" == "$allowed"* ]] || [[ "$header" == "$allowed" ]]; then
            return 0
        fi
    done
    return 1
}

allowed_system() { # header, allowed list
    local header="$1" allowed
    for allowed in $2; do
        if [[ "$allowed" == any || "$header" == "$allowed" ]] ||
            [[ "$allowed" == std && "$header" =~ ^[a-z_]+$ ]]; then
            return 0
        fi
    done
    return 1
}

status=0
cd "$src"
declare -A rule_cache=() unplaced=()
while IFS= read -r match; do
    file=${match%%:*}
    file=${file#./}
    include=${match#*:}
    if [[ -z "${rule_cache[$file]+set}" ]]; then
        rule_cache[$file]=$(rule_of "$file")
    fi
    rule=${rule_cache[$file]}
    if [[ -z "$rule" ]]; then
        if [[ -z "${unplaced[$file]:-}" ]]; then
            echo "$file: its folder is no layer (add it to $0 and docs/architecture.md)"
            unplaced[$file]=1
        fi
        status=1
        continue
    fi
    IFS='|' read -r _ project system <<<"$rule"
    header=${include:10:-1}
    if [[ "$include" == *'"' ]]; then
        # Qt's generated meta-object code, beside the file that includes it.
        if [[ "$header" != */* && "$header" == *.moc ]] || allowed_project "$header" "$project"; then
            continue
        fi
        echo "$file: includes \"$header\", which its layer may not"
        status=1
    elif ! allowed_system "$header" "$system"; then
        echo "$file: includes <$header>, which its layer may not"
        status=1
    fi
done < <(find . \( -name '*.cpp' -o -name '*.h' \) -exec grep -Ho '^#include [<"][^>"]*[>"]' {} + | sort)
exit $status
