# Stored texts of any length shown by a bound field and by the whole main window at start-up.
add_executable(bench_long_text ${CMAKE_CURRENT_LIST_DIR}/long_text_bench.cpp)
target_link_libraries(bench_long_text PRIVATE kestrova_main benchmark::benchmark)
