# Runtime tests: one executable, so the runtime links once.
add_executable(runtime_test
    tests/runtime/world_test.cpp
    tests/runtime/portable_math_test.cpp
    tests/runtime/anim_test.cpp
    tests/runtime/physics_scene_test.cpp
    tests/runtime/content_test.cpp
    tests/runtime/runner_test.cpp
    tests/runtime/audio_test.cpp
    tests/runtime/arrival_test.cpp
    tests/runtime/devices_test.cpp
    tests/runtime/ui_test.cpp
    tests/runtime/render_test.cpp
    tests/runtime/media_header_test.cpp
    tests/runtime/ads_test.cpp
    tests/runtime/riders_test.cpp
    tests/runtime/tiled_test.cpp
    tests/runtime/recorder_test.cpp
    tests/runtime/schedule_test.cpp
    tests/runtime/pacer_test.cpp
    tests/runtime/run_file_test.cpp
    tests/runtime/frame_clock_test.cpp
)
target_include_directories(runtime_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(runtime_test PRIVATE runtime GTest::gtest_main)
gtest_discover_tests(runtime_test DISCOVERY_TIMEOUT 30)

add_executable(alloc_test tests/runtime/alloc_test.cpp)
target_include_directories(alloc_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(alloc_test PRIVATE runtime GTest::gtest_main)
gtest_discover_tests(alloc_test DISCOVERY_TIMEOUT 30)

# The command line's declaration, parsed as `mirage` parses it.
add_executable(app_test tests/app/command_line_test.cpp)
target_link_libraries(app_test PRIVATE commandline GTest::gtest_main)
gtest_discover_tests(app_test DISCOVERY_TIMEOUT 30)

# Progress exported from one save folder and imported into another.
add_executable(transfer_test tests/app/progress_transfer_test.cpp)
target_compile_definitions(transfer_test PRIVATE MIRAGE_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
                                                 MIRAGE_TEST_RUN_DIR="${PROJECT_SOURCE_DIR}/tests/runs")
target_include_directories(transfer_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(transfer_test PRIVATE progressfiles GTest::gtest_main)
gtest_discover_tests(transfer_test DISCOVERY_TIMEOUT 30)

# The shipped content and the real executable.
add_test(NAME content_is_valid COMMAND mirage --validate --content ${PROJECT_SOURCE_DIR}/content)
add_test(NAME demo_runs_headless COMMAND mirage --headless --scene Demo --frames 120
         --content ${PROJECT_SOURCE_DIR}/content --dump ${CMAKE_CURRENT_BINARY_DIR}/demo-dump.json)
add_test(NAME class_reference_is_current
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DEXPECTED=${PROJECT_SOURCE_DIR}/docs/classes.md
                 -P ${PROJECT_SOURCE_DIR}/tests/check_classes.cmake)
add_test(NAME schedule_doc_is_current
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DDOC=${PROJECT_SOURCE_DIR}/docs/architecture.md
                 -P ${PROJECT_SOURCE_DIR}/tests/check_schedule.cmake)
add_test(NAME tiled_types_are_current
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DCONTENT=${PROJECT_SOURCE_DIR}/content
                 -DOUT=${CMAKE_CURRENT_BINARY_DIR}/tiled-types -P ${PROJECT_SOURCE_DIR}/tests/check_tiled_types.cmake)
# The level maps stay editable in the real Tiled editor (scripts/setup installs it).
find_program(TILED tiled)
if(TILED)
    add_test(NAME maps_survive_tiled
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/tiled_roundtrip.sh $<TARGET_FILE:mirage>
                     ${PROJECT_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR}/tiled-roundtrip)
    set_tests_properties(maps_survive_tiled PROPERTIES TIMEOUT 600)
endif()
add_test(NAME bad_numbers_are_refused
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DCONTENT=${PROJECT_SOURCE_DIR}/content
                 -P ${PROJECT_SOURCE_DIR}/tests/check_bad_arguments.cmake)
add_test(NAME broken_content_is_reported
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DCONTENT=${PROJECT_SOURCE_DIR}/tests/data/broken-content
                 -P ${PROJECT_SOURCE_DIR}/tests/check_validate_fails.cmake)

find_program(XVFB_RUN xvfb-run)
add_test(NAME verify_finds_an_edited_run
         COMMAND ${CMAKE_COMMAND} -DMIRAGE=$<TARGET_FILE:mirage> -DCONTENT=${PROJECT_SOURCE_DIR}/content
                 -DRUNS=${PROJECT_SOURCE_DIR}/tests/runs -DOUT=${CMAKE_CURRENT_BINARY_DIR}/verify-runs
                 -DXVFB_RUN=${XVFB_RUN} -P ${PROJECT_SOURCE_DIR}/tests/check_verify.cmake)
set_tests_properties(verify_finds_an_edited_run PROPERTIES
                     ENVIRONMENT "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-window.supp"
                     TIMEOUT 240)

# Names of the game are spelt once, in game/frame/Vocabulary.h; the second test shows the
# check finds what it should on a small tree of its own.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME vocabulary_is_used
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/check_vocabulary.py ${PROJECT_SOURCE_DIR})
add_test(NAME vocabulary_check_finds_literals
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tests/check_vocabulary.py
                 ${PROJECT_SOURCE_DIR}/tests/data/vocabulary
                 --expect ${PROJECT_SOURCE_DIR}/tests/data/vocabulary/expected.txt)

# The real window in a virtual X display, with SDL's software renderer drawing straight
# into the window (no OpenGL anywhere; scripts/setup installs xvfb and xauth).
if(XVFB_RUN)
    add_executable(png_check tests/runtime/png_check.cpp)
    target_link_libraries(png_check PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
    add_test(NAME window_draws_the_demo
             COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN} -DMIRAGE=$<TARGET_FILE:mirage>
                     -DPNG_CHECK=$<TARGET_FILE:png_check> -DCONTENT=${PROJECT_SOURCE_DIR}/content
                     -DOUT=${CMAKE_CURRENT_BINARY_DIR}/demo-screenshot.png
                     -P ${PROJECT_SOURCE_DIR}/tests/check_screenshot.cmake)
    set_tests_properties(window_draws_the_demo PROPERTIES
                         ENVIRONMENT "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan-window.supp"
                         TIMEOUT 180)
endif()

# Game tests: the game's classes with the shipped content.
add_executable(game_test
    tests/game/armed_enemies_test.cpp
    tests/game/player_test.cpp
    tests/game/player_damage_test.cpp
    tests/game/camera_test.cpp
    tests/game/projectile_test.cpp
    tests/game/score_test.cpp
    tests/game/walkers_test.cpp
    tests/game/level_select_test.cpp
    tests/game/music_test.cpp
    tests/game/death_pause_test.cpp
    tests/game/flags_test.cpp
    tests/game/loading_test.cpp
    tests/game/continue_test.cpp
    tests/game/hazards_test.cpp
    tests/game/terrain_test.cpp
    tests/game/background_test.cpp
)
target_include_directories(game_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(game_test PRIVATE MIRAGE_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
target_link_libraries(game_test PRIVATE game GTest::gtest_main)
gtest_discover_tests(game_test DISCOVERY_TIMEOUT 30)

# Whole runs of the shipped game: menus, levels and the screens between them.
add_executable(scenario_test tests/scenarios/flow_test.cpp tests/scenarios/replay_test.cpp
                             tests/scenarios/record_test.cpp tests/scenarios/systems_test.cpp
                             tests/scenarios/driver_test.cpp tests/scenarios/devices_play_test.cpp
                             tests/scenarios/screens_test.cpp tests/scenarios/settings_test.cpp
                             tests/scenarios/race_test.cpp
                             tests/scenarios/remap_test.cpp tests/scenarios/script_keys_test.cpp
                             tests/scenarios/run_test.cpp tests/scenarios/play_runs_test.cpp
                             tests/scenarios/race_path_test.cpp)
target_include_directories(scenario_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(scenario_test PRIVATE MIRAGE_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
                                                 MIRAGE_TEST_REPLAY_DIR="${PROJECT_SOURCE_DIR}/tests/replays"
                                                 MIRAGE_TEST_RUN_DIR="${PROJECT_SOURCE_DIR}/tests/runs")
target_link_libraries(scenario_test PRIVATE game autoplay runs GTest::gtest_main)
gtest_discover_tests(scenario_test DISCOVERY_TIMEOUT 30)

# The generators: every file is written, well formed and the same each run, and content/
# holds exactly what they write. The checks read images with Pillow (python3-pil), so the
# first python3 on the path that has it is taken; one without (pyenv, a venv) is passed over.
function(mirage_python_with_pillow ok candidate)
    execute_process(COMMAND ${candidate} -c "import PIL" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
        set(${ok} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(MIRAGE_PYTHON NAMES python3 VALIDATOR mirage_python_with_pillow)
if(MIRAGE_PYTHON)
    foreach(tool test_generated_content levels/test_levelkit art/test_gen_characters art/test_gen_world
                 sound/test_gen_sounds)
        string(REPLACE "/" "_" name "${tool}")
        add_test(NAME tools_${name} COMMAND ${MIRAGE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/${tool}.py)
    endforeach()
else()
    message(WARNING "No python3 with Pillow (Debian: python3-pil; scripts/setup installs it): "
                    "the generator checks are left out")
endif()
