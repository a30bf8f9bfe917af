# Tests for runtime/physics. Included from the top-level CMakeLists.txt.
include(GoogleTest)

add_executable(physics_test ${PROJECT_SOURCE_DIR}/tests/runtime/physics_test.cpp)
target_link_libraries(physics_test PRIVATE rt_physics GTest::gtest_main)
gtest_discover_tests(physics_test)
