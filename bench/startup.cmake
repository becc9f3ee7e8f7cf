# The start-up floor: a minimal Qt Widgets window in a fresh process, and the benchmark that times it.
add_executable(floor_window ${CMAKE_CURRENT_LIST_DIR}/floor_window.cpp)
target_link_libraries(floor_window PRIVATE Qt6::Widgets)
set_target_properties(floor_window PROPERTIES AUTOMOC OFF)

add_executable(bench_startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor_bench.cpp)
target_link_libraries(bench_startup_floor PRIVATE benchmark::benchmark)
target_compile_definitions(bench_startup_floor PRIVATE KESTROVA_FLOOR_WINDOW="$<TARGET_FILE:floor_window>")
add_dependencies(bench_startup_floor floor_window)
