# Importing and exporting 10,000 contacts (and as many appointments and diary entries) through the
# exchange code the File menu and kestrova-io use.
add_executable(bench_exchange ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
target_link_libraries(bench_exchange PRIVATE kestrova_bench_support kestrova_exchange benchmark::benchmark_main)
