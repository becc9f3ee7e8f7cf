# The two search methods over generated databases, beside the plain SQLite queries that compare the same.
add_executable(bench_search ${CMAKE_CURRENT_LIST_DIR}/search_bench.cpp)
target_link_libraries(bench_search PRIVATE kestrova_bench_support kestrova_search_engine
    benchmark::benchmark_main)
