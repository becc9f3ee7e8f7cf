#!/bin/sh
# Peak memory (maximum resident set) and time of big imports, with /usr/bin/time -v, over the files of
# make_import_files.py, each into a fresh organizer database:
#   - kestrova-io import (the command line, one thread);
#   - import_resident, the organizer's way (read on a thread of its own, added on the main thread), which
#     also tells what stays resident once the import has ended;
#   - for the calendars, ical_reference: libical alone parsing the file and writing it back, the yardstick
#     for the iCalendar import's time.
#   bench/import_memory.sh BUILD_DIR [FOLDER]
# FOLDER (default /tmp/kestrova-import-files) keeps the generated files between runs;
# KESTROVA_IMPORT_FILES names some of them to measure only those.
set -eu
build=$1
folder=${2:-/tmp/kestrova-import-files}
here=$(dirname "$0")
[ -f "$folder/events-big.ics" ] || /usr/bin/python3 "$here/make_import_files.py" "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# measure NAME FILE COMMAND...: one line of figures for a command run under /usr/bin/time -v.
# (Its variables are named apart from the loop's: sh has no local ones.)
measure() {
    label=$1
    measured=$2
    shift 2
    /usr/bin/time -v "$@" >"$work/out" 2>"$work/time" || { echo "$label: failed"; head -3 "$work/out" "$work/time"; return; }
    after=$(sed -n "s/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p" "$work/out")
    awk -v name="$label" -v size="$(stat -c %s "$measured")" -v after="${after:-}" -F': ' '
        /Maximum resident/ { rss = $2 }
        /User time/ { user = $2 }
        /System time/ { sys = $2 }
        END { printf "%-40s %9.1f %9.1f %7.1f %9s %7.2f\n", name, size / 1e6, rss * 1024 / 1e6,
              rss * 1024 / size, after == "" ? "-" : sprintf("%.1f", after * 1024 / 1e6), user + sys }' \
        "$work/time"
}

fresh() {
    rm -rf "$work/db" && mkdir "$work/db"
    "$build/bin/kestrova-newdb" "$work/db" >/dev/null
}

# The 100,000 contacts as CSV, written once by the organizer's own export.
if [ ! -f "$folder/contacts.csv" ]; then
    fresh
    "$build/bin/kestrova-io" import "$work/db" "$folder/contacts.vcf" >/dev/null
    "$build/bin/kestrova-io" export "$work/db" phone csv "$folder/contacts.csv" >/dev/null
fi

printf '%-40s %9s %9s %7s %9s %7s\n' "run" "file MB" "peak MB" "x file" "after MB" "CPU s"
for name in ${KESTROVA_IMPORT_FILES:-small-cards.vcf contacts.vcf contacts-notes.vcf contacts.csv events.ics events-attendees.ics events-big.ics}; do
    fresh
    measure "kestrova-io $name" "$folder/$name" "$build/bin/kestrova-io" import "$work/db" "$folder/$name"
    fresh
    measure "import_resident $name" "$folder/$name" "$build/bench/import_resident" "$work/db" "$folder/$name"
    case $name in
    *.ics) measure "ical_reference $name" "$folder/$name" "$build/bench/ical_reference" "$folder/$name" ;;
    esac
done
