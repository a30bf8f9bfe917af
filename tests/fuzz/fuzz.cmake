# The loaders' fuzz entry points, the replay of the regression corpus (in the ordinary
# suite), the store probe of scripts/reliability and, with MIRAGE_FUZZ, one libFuzzer
# program per loader (build the libraries with clang and
# -fsanitize=fuzzer-no-link,address,undefined: scripts/fuzz does).
option(MIRAGE_FUZZ "Build the libFuzzer programs of the loaders" OFF)
if(NOT MIRAGE_TESTS AND NOT MIRAGE_FUZZ)
    return()
endif()

set(MIRAGE_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MIRAGE_FUZZ_TARGETS scene template map tileset animation scenelist runtime store inputscript picture sound run)

add_library(fuzz_entries STATIC ${MIRAGE_FUZZ_DIR}/Entries.cpp)
target_link_libraries(fuzz_entries PUBLIC game)
target_compile_definitions(fuzz_entries PRIVATE MIRAGE_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

if(MIRAGE_TESTS)
    add_executable(fuzz_replay ${MIRAGE_FUZZ_DIR}/replay.cpp)
    target_link_libraries(fuzz_replay PRIVATE fuzz_entries)
    foreach(t IN LISTS MIRAGE_FUZZ_TARGETS)
        if(EXISTS ${MIRAGE_FUZZ_DIR}/regressions/${t})
            add_test(NAME fuzz_regressions_${t} COMMAND fuzz_replay ${t} ${MIRAGE_FUZZ_DIR}/regressions/${t})
        endif()
    endforeach()

    # The store under kills and file faults, for scripts/reliability.
    add_executable(store_probe ${PROJECT_SOURCE_DIR}/tests/reliability/store_probe.cpp)
    target_link_libraries(store_probe PRIVATE rt_store)

    add_executable(hostile_content_test ${MIRAGE_FUZZ_DIR}/hostile_content_test.cpp)
    target_compile_definitions(hostile_content_test PRIVATE MIRAGE_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
    target_include_directories(hostile_content_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(hostile_content_test PRIVATE game GTest::gtest_main)
    gtest_discover_tests(hostile_content_test DISCOVERY_TIMEOUT 30)
endif()

if(MIRAGE_FUZZ)
    foreach(t IN LISTS MIRAGE_FUZZ_TARGETS)
        add_executable(fuzz_${t} ${MIRAGE_FUZZ_DIR}/fuzz_target.cpp)
        target_compile_definitions(fuzz_${t} PRIVATE MIRAGE_FUZZ_TARGET="${t}")
        target_link_libraries(fuzz_${t} PRIVATE fuzz_entries)
        target_link_options(fuzz_${t} PRIVATE -fsanitize=fuzzer,address,undefined)
    endforeach()
endif()
