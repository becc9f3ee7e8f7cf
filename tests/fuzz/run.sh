#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 60 s each).
# Usage: tests/fuzz/run.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
scripts/setup.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    sudo_cmd=(); [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang libclang-rt-14-dev
fi
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc)
store_sources=(src/store/Schema.cpp src/store/Database.cpp src/store/RecordSource.cpp src/store/Create.cpp
    src/store/Scan.cpp src/store/Settings.cpp)
clang++ "${flags[@]}" tests/fuzz/criterion_fuzz.cpp "${store_sources[@]}" -lSQLiteCpp -lsqlite3 -o "$out/criterion_fuzz"
targets=(criterion_fuzz)
if [ -f tests/fuzz/report_fuzz.cpp ]; then
    clang++ "${flags[@]}" tests/fuzz/report_fuzz.cpp src/printing/ReportDefinition.cpp \
        src/printing/ReportRecords.cpp "${store_sources[@]}" -lSQLiteCpp -lsqlite3 -o "$out/report_fuzz"
    targets+=(report_fuzz)
fi
# The vCard and CSV readers with the module mappings above them; they use Qt Core for character sets.
exchange_sources=(src/exchange/Text.cpp src/exchange/DateText.cpp src/exchange/ModuleFields.cpp
    src/exchange/CustomFields.cpp src/exchange/Draft.cpp src/exchange/Summary.cpp src/exchange/Format.cpp
    src/exchange/PhoneSlots.cpp src/store/Schema.cpp)
qt_flags=(-fPIC $(pkg-config --cflags Qt6Core))
qt_libs=($(pkg-config --libs Qt6Core))
clang++ "${flags[@]}" "${qt_flags[@]}" tests/fuzz/vcard_fuzz.cpp src/exchange/VCardReader.cpp \
    src/exchange/VCardWriter.cpp src/exchange/PhoneVCard.cpp "${exchange_sources[@]}" "${qt_libs[@]}" \
    -o "$out/vcard_fuzz"
clang++ "${flags[@]}" "${qt_flags[@]}" tests/fuzz/csv_fuzz.cpp src/exchange/Csv.cpp src/exchange/CsvModules.cpp \
    "${exchange_sources[@]}" "${qt_libs[@]}" -o "$out/csv_fuzz"
targets+=(vcard_fuzz csv_fuzz)
for target in "${targets[@]}"; do
    corpus="$out/corpus-$target"
    mkdir -p "$corpus"
    echo "== $target for ${seconds}s"
    # The shipped report files seed the report parser, the sample files the vCard and CSV readers; their
    # keywords and names are the dictionaries.
    extra=()
    seeds=()
    if [ "$target" = report_fuzz ]; then
        extra=(-dict=tests/fuzz/report.dict)
        seeds=(data/reports)
    elif [ "$target" = vcard_fuzz ] || [ "$target" = csv_fuzz ]; then
        extra=(-dict=tests/fuzz/exchange.dict)
        seeds=("$out/seeds-$target")
        mkdir -p "${seeds[0]}"
        case $target in
            vcard_fuzz) cp tests/exchange/data/*.vcf "${seeds[0]}/" ;;
            csv_fuzz) cp tests/exchange/data/*.csv "${seeds[0]}/" ;;
        esac
    fi
    "$out/$target" -max_total_time="$seconds" -max_len=4096 "${extra[@]}" "$corpus" "${seeds[@]}" 2>&1 |
        grep -E '^(#[0-9]+.*DONE|Done|==[0-9]+==ERROR|SUMMARY)' || true
done
