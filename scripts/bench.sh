#!/usr/bin/env bash
# Builds (Release) and runs every benchmark in bench/. Results go to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
KESTROVA_BUILD_DIR=build-release KESTROVA_BUILD_TYPE=Release scripts/build.sh
export QT_QPA_PLATFORM=offscreen
for program in build-release/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" "$@"
done
