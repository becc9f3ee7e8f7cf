#!/usr/bin/env bash
# Installs what is needed, checks the floors, builds everything and runs every test offscreen; then runs
# the tests of workers and teardown (labelled threads) again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and every fuzzer for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage says how long the run has taken so far, so a slow stage shows in CI's log.
stage() { echo "== $1 (${SECONDS}s so far)"; }
stage "floors"
scripts/check-floors.sh
stage "packages"
scripts/setup.sh
stage "build"
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
stage "tests"
ctest --test-dir "${KESTROVA_BUILD_DIR:-build}" --output-on-failure -j "$(nproc)"

# The Debian package holds what it should and its programs run from it.
stage "package"
scripts/check-package.sh

# Any finding of the sanitizers, a leak included, ends its test with a failure.
stage "threads under the sanitizers"
asan_dir=${KESTROVA_ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_SANITIZE=ON \
    -DKESTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan_dir" --target kestrova_threaded_tests
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$asan_dir" -L threads --output-on-failure -j "$(nproc)"

# The fuzzers are built and run briefly from their seeds so that they keep building and running;
# tests/fuzz/run.sh with more seconds is the real search.
stage "fuzzers"
fuzz_corpus=$(mktemp -d)
trap 'rm -rf "$fuzz_corpus"' EXIT
KESTROVA_FUZZ_CORPUS="$fuzz_corpus/corpus" tests/fuzz/run.sh "${KESTROVA_FUZZ_SECONDS:-5}"
stage "done"
