# Warnings on for all of our own code; the build stays clean of them.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
    if(MIRAGE_WERROR)
        add_compile_options(-Werror)
    endif()
endif()
