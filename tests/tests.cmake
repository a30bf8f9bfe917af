# Runtime tests: one executable, so the runtime links once.
add_executable(runtime_test
    tests/runtime/world_test.cpp
    tests/runtime/physics_scene_test.cpp
)
target_include_directories(runtime_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(runtime_test PRIVATE runtime GTest::gtest_main)
gtest_discover_tests(runtime_test DISCOVERY_TIMEOUT 30)
