# Reports of marked contacts and appointments: the preview's layout and its Save as PDF, and the longest
# pause of the window's thread meanwhile.
add_executable(bench_report ${CMAKE_CURRENT_LIST_DIR}/report_bench.cpp)
target_link_libraries(bench_report PRIVATE kestrova_bench_support kestrova_printing benchmark::benchmark)
target_compile_definitions(bench_report PRIVATE KESTROVA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
