#!/bin/bash
# The link rows of the layer table (src/layers.txt) are what CMake links and what
# docs/architecture.md shows: each library's link line, as CMake has it once every target is
# made (LINKS: "library|item;item..." a line, or "library|not built"), is the row's list,
# item for item and in order; and the doc's table of the libraries is the one that
# `check_layer_links.sh --table TABLE` prints from the rows.
#
# usage: check_layer_links.sh TABLE LINKS DOC [every]   (every: each library is built)
#        check_layer_links.sh --table TABLE
set -euo pipefail

# The link rows as "library|folder|item item...", without the spaces round the bars.
rows() {
    grep '^link ' "$1" | sed -E 's/^link *\| *//; s/ *\| */|/g; s/ +$//'
}

# The doc's table of the libraries, made from the rows.
table() {
    echo "| library | folder | links |"
    echo "|---|---|---|"
    local library folder items links item
    while IFS='|' read -r library folder items; do
        links=""
        for item in $items; do
            [[ "$item" == - ]] && continue
            links+="${links:+, }\`$item\`"
        done
        echo "| \`$library\` | \`$folder\` | ${links:-nothing} |"
    done < <(rows "$1")
}

if [[ "$1" == --table ]]; then
    table "$2"
    exit 0
fi
layer_table="$1"
links="$2"
doc="$3"
every="${4:-}"
status=0

if [[ -z "$(rows "$layer_table")" ]]; then
    echo "$layer_table: no link rows"
    exit 1
fi
while IFS='|' read -r library _ items; do
    line=$(grep -m1 "^$library|" "$links" || true)
    if [[ -z "$line" ]]; then
        echo "$library: CMake was not asked for its link line"
        status=1
        continue
    fi
    actual=${line#*|}
    if [[ "$actual" == "not built" ]]; then
        if [[ -n "$every" ]]; then
            echo "$library: no such target in this build"
            status=1
        fi
        continue
    fi
    expected=""
    [[ "$items" == - ]] || expected=${items// /;}
    if [[ "$actual" != "$expected" ]]; then
        echo "$library: CMake links \"${actual//;/ }\", the layer table \"${items}\""
        status=1
    fi
done < <(rows "$layer_table")

# The doc's table: the lines that start with "| library |" and the rows after it.
shown=$(awk '/^\| library \| folder \| links \|$/ { on = 1 } on && !/^\|/ { exit } on' "$doc")
if [[ "$shown" != "$(table "$layer_table")" ]]; then
    echo "$doc: its table of the libraries is not the layer table's; it should read:"
    table "$layer_table"
    status=1
fi
exit $status
