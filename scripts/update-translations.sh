#!/usr/bin/env bash
# Brings translations/kestrova_de.ts up to date with the texts in the code (lupdate): new texts come in
# unfinished, texts no longer in the code go. Without source locations, so the file changes only where a
# text does. With --check it changes nothing and fails when the file is not up to date or not complete.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
ts=translations/kestrova_de.ts
sources=(src tools)
if [ "${1:-}" = "--check" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp "$ts" "$scratch/kestrova_de.ts"
    "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h "${sources[@]}" -ts "$scratch/kestrova_de.ts"
    if ! diff -u "$ts" "$scratch/kestrova_de.ts" >"$scratch/diff"; then
        cat "$scratch/diff" >&2
        echo "translations: $ts is not up to date with the code; run scripts/update-translations.sh" >&2
        exit 1
    fi
    if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$ts" >&2; then
        echo "translations: $ts has texts without a finished German translation (above)" >&2
        exit 1
    fi
    echo "translations: $ts is complete and up to date"
    exit 0
fi
"$lupdate" -no-obsolete -locations none -extensions cpp,h "${sources[@]}" -ts "$ts"
