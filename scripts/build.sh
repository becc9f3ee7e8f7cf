#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo): the targets named as arguments, or everything
# (organizer, tools, tests and benchmarks) when none is named. run.sh, test.sh and the install step all
# use this one build folder and type, so nothing is built twice.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KESTROVA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${KESTROVA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
if [ $# -gt 0 ]; then
    cmake --build "$build_dir" --target "$@"
else
    cmake --build "$build_dir"
fi
