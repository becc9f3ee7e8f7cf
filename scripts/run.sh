#!/usr/bin/env bash
# Installs what is needed, builds the organizer and its tools, prepares a working folder with a sample
# database on first use and starts the organizer there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
folder=${KESTROVA_FOLDER:-$root/work-folder}
scripts/setup.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
There is no display to show the organizer on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start it on a virtual display instead, which builds it and prepares the folder as well:
    xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run.sh
or run this script from a desktop session.
MSG
    exit 1
fi
scripts/build.sh kestrova kestrova-help kestrova-newdb kestrova-io
mkdir -p "$folder"
if [ ! -e "$folder/Kestrova.mdb" ]; then
    "$root/build/bin/kestrova-newdb" "$folder" --sample
fi
cd "$folder"
exec "$root/build/bin/kestrova"
