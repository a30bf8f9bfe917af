# Warnings on for all of our own code; the build stays clean of them.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
    # Clang (the browser build's compiler) has no -Wshadow=local.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-Wshadow=local)
    endif()
    if(MIRAGE_WERROR)
        add_compile_options(-Werror)
    endif()
endif()
