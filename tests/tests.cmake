# Runtime tests: one executable, so the runtime links once.
add_executable(runtime_test
    tests/runtime/world_test.cpp
    tests/runtime/physics_scene_test.cpp
    tests/runtime/content_test.cpp
    tests/runtime/runner_test.cpp
)
target_include_directories(runtime_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(runtime_test PRIVATE runtime GTest::gtest_main)
gtest_discover_tests(runtime_test DISCOVERY_TIMEOUT 30)

add_executable(alloc_test tests/runtime/alloc_test.cpp)
target_include_directories(alloc_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alloc_test PRIVATE runtime GTest::gtest_main)
gtest_discover_tests(alloc_test DISCOVERY_TIMEOUT 30)

# The shipped content and the real executable.
add_test(NAME content_is_valid COMMAND mirage --validate --content ${PROJECT_SOURCE_DIR}/content)
add_test(NAME demo_runs_headless COMMAND mirage --headless --scene Demo --frames 120
         --content ${PROJECT_SOURCE_DIR}/content --dump ${CMAKE_CURRENT_BINARY_DIR}/demo-dump.json)
add_test(NAME class_reference_is_current
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DEXPECTED=${PROJECT_SOURCE_DIR}/docs/classes.md
                 -P ${PROJECT_SOURCE_DIR}/tests/check_classes.cmake)
add_test(NAME broken_content_is_reported
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DCONTENT=${PROJECT_SOURCE_DIR}/tests/data/broken-content
                 -P ${PROJECT_SOURCE_DIR}/tests/check_validate_fails.cmake)
