#!/bin/bash
# Every file under src includes only what its layer may: the include rows of the layer
# table, SRC_DIR/layers.txt (docs/architecture.md tells why): the project's headers of the
# layers it stands on, by their folder or by name, and, in the plain C++ layers, the C++
# standard library and the few system headers named there.
#
# usage: check_layers.sh SRC_DIR
set -euo pipefail
src="$1"

# folder, or one file | the project headers it may include | the system headers it may
# include, each row as the table has it, without the spaces round the bars.
layers=()
while IFS= read -r row; do
    layers+=("$(sed -E 's/^include *\| *//; s/ *\| */|/g; s/ +$//' <<<"$row")")
done < <(grep '^include ' "$src/layers.txt")
if [[ ${#layers[@]} -eq 0 ]]; then
    echo "$src/layers.txt: no include rows"
    exit 1
fi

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
            echo "$file: its folder is no layer (add it to layers.txt)"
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
