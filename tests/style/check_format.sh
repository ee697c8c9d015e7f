#!/bin/bash
# Every C++ file of the tree is formatted as the committed .clang-format says.
set -euo pipefail
cd "$1"
status=0
while IFS= read -r -d '' file; do
    if ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (run clang-format -i $file)"
        status=1
    fi
done < <(git ls-files -z '*.cpp' '*.h' 2>/dev/null || find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0)
exit $status
