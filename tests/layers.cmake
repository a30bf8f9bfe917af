# The runtime's layers hold: a file of a layer that includes a header of a layer above
# it (or of the game) does not compile. Each case is a one-line file built on request
# against one layer's usage requirements; the cases that must fail pass only when the
# compiler names the missing header, so a probe that breaks some other way fails.
set(layer_cases
    # layer        header it includes                 compiles
    "rt_core       runtime/ui/UiSystem.h              no"
    "rt_core       runtime/physics/Physics.h          no"
    "rt_core       runtime/content/SceneManager.h     no"
    "rt_core       runtime/input/Input.h              no"
    "rt_input      runtime/ui/Widgets.h               no"
    "rt_physics    runtime/render/Camera.h            no"
    "rt_content    runtime/audio/Audio.h              no"
    "rt_ui         runtime/host/Engine.h              no"
    "rt_host       game/GameClasses.h                 no"
    "rt_content    runtime/platform/Platform.h        no"
    "rt_platform   runtime/host/Engine.h              no"
    "rt_host       runtime/RuntimeClasses.h           no"
    "rt_ui         runtime/input/Input.h              yes"
    "rt_physics    runtime/core/World.h               yes"
)
set(probe_dir ${CMAKE_BINARY_DIR}/layer-probes)
foreach(entry IN LISTS layer_cases)
    string(REGEX REPLACE " +" ";" fields "${entry}")
    list(GET fields 0 layer)
    list(GET fields 1 header)
    list(GET fields 2 compiles)
    string(MAKE_C_IDENTIFIER "${layer}_${header}" name)
    file(WRITE ${probe_dir}/${name}.cpp "#include \"${header}\"\n")
    add_library(probe_${name} OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${name}.cpp)
    target_link_libraries(probe_${name} PRIVATE ${layer})
    add_test(NAME layers_${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target probe_${name})
    # One build at a time in the build folder.
    set_tests_properties(layers_${name} PROPERTIES RESOURCE_LOCK build_folder)
    if(compiles STREQUAL "no")
        string(REPLACE "." "\\." pattern "${header}")
        set_tests_properties(layers_${name} PROPERTIES
                             PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found")
    endif()
endforeach()
