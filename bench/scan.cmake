# Both search methods at store level (one pass through store::forEachRecord) beside the one-pass plain
# SQLite queries, over the heavy data.
add_executable(bench_scan ${CMAKE_CURRENT_LIST_DIR}/scan_bench.cpp)
target_link_libraries(bench_scan PRIVATE kestrova_bench_support kestrova_search_engine benchmark::benchmark_main)
