# Tests for runtime/store. Included from the top-level CMakeLists.txt.
include(GoogleTest)
add_executable(store_test ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp)
target_link_libraries(store_test PRIVATE rt_store GTest::gtest_main)
gtest_discover_tests(store_test)

add_executable(save_folder_test ${CMAKE_CURRENT_LIST_DIR}/save_folder_test.cpp)
target_link_libraries(save_folder_test PRIVATE rt_store GTest::gtest_main)
gtest_discover_tests(save_folder_test)
