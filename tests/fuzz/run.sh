#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (a CMake build in build-fuzz/ over the project's own libraries)
# and runs each for a bounded time (default 60 s each). A crash or a failed check ends the script with
# an error and leaves the input that caused it in build-fuzz/.
# Usage: tests/fuzz/run.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
out=${KESTROVA_FUZZ_BUILD_DIR:-build-fuzz}
scripts/setup.sh
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTROVA_FUZZ=ON -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" --target kestrova_fuzz_targets
failed=()
for target in "$out"/fuzz/*_fuzz; do
    name=$(basename "$target")
    # The inputs found are kept for the next run, in KESTROVA_FUZZ_CORPUS (a folder per target) if set.
    corpus="${KESTROVA_FUZZ_CORPUS:-$out/corpus}-$name"
    mkdir -p "$corpus"
    echo "== $name for ${seconds}s"
    # The shipped report files seed the report parser, the sample files the vCard, CSV and iCalendar
    # readers; their keywords and names are the dictionaries.
    extra=()
    seeds=()
    case $name in
        report_fuzz)
            extra=(-dict=tests/fuzz/report.dict)
            seeds=(data/reports)
            ;;
        vcard_fuzz | csv_fuzz)
            extra=(-dict=tests/fuzz/exchange.dict)
            seeds=("$out/seeds-$name")
            mkdir -p "${seeds[0]}"
            case $name in
                vcard_fuzz) cp tests/exchange/data/*.vcf "${seeds[0]}/" ;;
                csv_fuzz) cp tests/exchange/data/*.csv "${seeds[0]}/" ;;
            esac
            ;;
        ical_fuzz)
            extra=(-dict=tests/fuzz/ical.dict)
            seeds=("$out/seeds-$name")
            mkdir -p "${seeds[0]}"
            cp tests/exchange/data/*.ics "${seeds[0]}/"
            ;;
        sync_item_fuzz)
            extra=(-dict=tests/fuzz/ical.dict)
            seeds=("$out/seeds-$name")
            mkdir -p "${seeds[0]}"
            cp tests/exchange/data/*.ics tests/exchange/data/*.vcf "${seeds[0]}/"
            ;;
    esac
    log="$out/$name.log"
    if "$target" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$out/$name-" "${extra[@]}" \
        "$corpus" "${seeds[@]}" >"$log" 2>&1; then
        grep -E '^(#[0-9]+.*DONE|Done)' "$log" || true
    else
        grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*Test unit written)' "$log" || tail -20 "$log"
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "The fuzzers found faults in: ${failed[*]} (logs and inputs in $out/)" >&2
    exit 1
fi
