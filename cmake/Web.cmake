# The browser build (emcmake cmake, see scripts/web): the libraries come from the prefix
# scripts/web-deps fills with Debian's sources built by emscripten, and the game links
# into mirage.js + mirage.wasm for a page to load.

# Native WebAssembly exceptions: the runtime throws and catches around every hook, and
# emscripten's default would abort on the first throw, its JavaScript exceptions route
# every call inside a try through JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# SDL2_image's package file asks for these even when it decodes with its own stb code.
foreach(stub PNG::PNG JPEG::JPEG)
    if(NOT TARGET ${stub})
        add_library(${stub} INTERFACE IMPORTED)
    endif()
endforeach()

# The static packages export their libraries under -static names; the game links the
# usual ones.
function(mirage_web_alias name static)
    if(NOT TARGET ${name})
        add_library(${name} INTERFACE IMPORTED)
        target_link_libraries(${name} INTERFACE ${static})
    endif()
endfunction()

# The executable as a page's module: mirage.js and mirage.wasm, frames driven by the
# browser, the save folder in IndexedDB, and the functions the page calls.
function(mirage_web_app target)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/app/WebPage.cpp)
    set_target_properties(${target} PROPERTIES SUFFIX ".js")
    set(pre ${PROJECT_SOURCE_DIR}/runtime/platform/web/pre.js)
    set(library ${PROJECT_SOURCE_DIR}/runtime/platform/web/library.js)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pre} ${library})
    # SDL's audio, built outside emscripten's own ports, calls these helpers. Their names
    # start with '$', which the build tools would expand on a command line: from a file.
    set(funcs ${CMAKE_CURRENT_BINARY_DIR}/web-library-funcs.json)
    file(WRITE ${funcs} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    target_link_options(${target} PRIVATE
        -sALLOW_MEMORY_GROWTH=1
        -sENVIRONMENT=web
        -lidbfs.js
        -sFORCE_FILESYSTEM=1
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
        "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_mirage_state_json,_mirage_focus,_mirage_set_safe_area,_mirage_sync_store,_mirage_upright,_mirage_back,_mirage_ad_event,_mirage_last_run,_mirage_race_run,_mirage_watch_run,_mirage_play_level,_mirage_progress_file,_mirage_is_progress_file,_mirage_give_progress,_mirage_describe_run"
        "-sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,ccall,addRunDependency,removeRunDependency"
        --pre-js ${pre}
        --js-library ${library}
    )
endfunction()
