#!/usr/bin/env bash
# Fails when a source file includes a header of a higher floor (or a folder of floor 2 or 3 includes another
# folder of its own floor), or when SQLite is reached outside src/store. Floors: store 1 < ui and formats 2 <
# the subsystems 3 < mainwindow 4 < app 5.
set -euo pipefail
cd "$(dirname "$0")/.."

floor_of() {
    case "$1" in
    store) echo 1 ;;
    ui | formats) echo 2 ;;
    editing | search | options | backup | printing | exchange | sync) echo 3 ;;
    mainwindow) echo 4 ;;
    app) echo 5 ;;
    *) echo "" ;;
    esac
}

status=0
while IFS= read -r file; do
    folder=${file#src/}
    folder=${folder%%/*}
    own=$(floor_of "$folder")
    [ -n "$own" ] || { echo "$file: folder src/$folder has no floor" >&2; status=1; continue; }
    while IFS= read -r included; do
        target=${included%%/*}
        theirs=$(floor_of "$target")
        [ -n "$theirs" ] || continue
        if [ "$theirs" -gt "$own" ] || { [ "$own" -eq "$theirs" ] && [ "$own" -ge 2 ] && [ "$own" -le 3 ] && [ "$target" != "$folder" ]; }; then
            echo "$file includes \"$included\": floor $theirs ($target) above or beside floor $own ($folder)" >&2
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.h' -o -name '*.cpp' | sort)

if grep -rnE 'sqlite3_|getHandle|sqlite3\.h' src --include='*.h' --include='*.cpp' | grep -v '^src/store/'; then
    echo "SQLite is reached outside src/store (above)" >&2
    status=1
fi
[ "$status" -eq 0 ] && echo "floors: every include points down, SQLite only in src/store"
exit "$status"
