# Start-up in a fresh process: a minimal Qt Widgets window (the floor) and the organizer's own start-up,
# and the benchmark that times both in one run.
add_executable(floor_window ${CMAKE_CURRENT_LIST_DIR}/floor_window.cpp)
target_link_libraries(floor_window PRIVATE Qt6::Widgets)
set_target_properties(floor_window PROPERTIES AUTOMOC OFF)

add_executable(organizer_window ${CMAKE_CURRENT_LIST_DIR}/organizer_window.cpp)
target_link_libraries(organizer_window PRIVATE kestrova_main)
set_target_properties(organizer_window PROPERTIES AUTOMOC OFF)

add_executable(bench_startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor_bench.cpp)
target_link_libraries(bench_startup_floor PRIVATE kestrova_bench_support benchmark::benchmark)
target_compile_definitions(bench_startup_floor PRIVATE KESTROVA_FLOOR_WINDOW="$<TARGET_FILE:floor_window>"
    KESTROVA_ORGANIZER_WINDOW="$<TARGET_FILE:organizer_window>")
add_dependencies(bench_startup_floor floor_window organizer_window)

# Clicks from outside the process, on Xvfb: the organizer (repaint_target) and the program that clicks it
# and watches it repaint (click_repaint, through XTest and XDamage); run by click_repaint.sh.
find_package(X11 COMPONENTS Xtst Xdamage)
if(X11_FOUND AND X11_Xtst_FOUND AND X11_Xdamage_FOUND)
    add_executable(repaint_target ${CMAKE_CURRENT_LIST_DIR}/repaint_target.cpp)
    target_link_libraries(repaint_target PRIVATE kestrova_main)
    set_target_properties(repaint_target PROPERTIES AUTOMOC OFF)

    add_executable(click_repaint ${CMAKE_CURRENT_LIST_DIR}/click_repaint.cpp)
    target_link_libraries(click_repaint PRIVATE kestrova_bench_support X11::X11 X11::Xtst X11::Xdamage)
    target_compile_definitions(click_repaint PRIVATE KESTROVA_REPAINT_TARGET="$<TARGET_FILE:repaint_target>")
    add_dependencies(click_repaint repaint_target)
endif()
