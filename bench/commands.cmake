# The organizer's commands through the main window over generated databases, beside the plain SQLite
# statements that do the same work, and the memory the open organizer holds.
add_executable(bench_commands ${CMAKE_CURRENT_LIST_DIR}/commands_bench.cpp)
target_link_libraries(bench_commands PRIVATE kestrova_bench_support kestrova_main benchmark::benchmark)
