#!/usr/bin/env bash
# Installs what is needed, checks the floors, builds everything and runs every test offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-floors.sh
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${KESTROVA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"
