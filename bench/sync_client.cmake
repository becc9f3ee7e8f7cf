# The CardDAV client against a Radicale of its own on 127.0.0.1: listings and fetches of a big address book.
# The server fixture comes from the tests, so this is built with them.
if(TARGET kestrova_test_radicale)
    add_executable(bench_sync_client ${CMAKE_CURRENT_LIST_DIR}/sync_client_bench.cpp)
    target_link_libraries(bench_sync_client PRIVATE kestrova_sync_client kestrova_test_radicale
        benchmark::benchmark_main)
endif()
