# Both search methods through the main window over the heavy data, beside the one-pass plain query, and
# the longest pause of the window's thread while a search runs.
add_executable(bench_window_search ${CMAKE_CURRENT_LIST_DIR}/window_search_bench.cpp)
target_link_libraries(bench_window_search PRIVATE kestrova_bench_support kestrova_main benchmark::benchmark)
