# Importing and exporting 10,000 contacts (and as many appointments and diary entries) through the
# exchange code the File menu and kestrova-io use.
add_executable(bench_exchange ${CMAKE_CURRENT_LIST_DIR}/exchange_bench.cpp)
target_link_libraries(bench_exchange PRIVATE kestrova_bench_support kestrova_exchange benchmark::benchmark_main)

# Memory of big imports: the organizer's way (a reading thread) with what stays resident afterwards, and the
# libical process the iCalendar import's speed is measured against (import_memory.sh runs them).
add_executable(import_resident ${CMAKE_CURRENT_LIST_DIR}/import_resident.cpp)
target_link_libraries(import_resident PRIVATE kestrova_exchange)
find_package(PkgConfig REQUIRED)
pkg_check_modules(REFERENCE_LIBICAL REQUIRED IMPORTED_TARGET libical)
add_executable(ical_reference ${CMAKE_CURRENT_LIST_DIR}/ical_reference.cpp)
target_link_libraries(ical_reference PRIVATE PkgConfig::REFERENCE_LIBICAL)
