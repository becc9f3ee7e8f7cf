#!/usr/bin/env bash
# Configures and builds the organizer, its tools, tests and benchmarks into build/ (Release).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${KESTROVA_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${KESTROVA_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build_dir"
