#!/usr/bin/env bash
# Clicks the organizer from outside its process on a screen of its own (Xvfb, 1280x1024) and times each
# click until the window repaints; see click_repaint.cpp. Arguments go to click_repaint (records per
# module, rounds). BUILD_DIR (default build/) must hold click_repaint.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
[ -x "$build_dir/bench/click_repaint" ] || KESTROVA_BUILD_DIR="$build_dir" scripts/build.sh click_repaint
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$build_dir/bench/click_repaint" "$@"
