# The real `mirage` refuses numbers that are not whole, finite and in range: exit code 2 and
# a message naming the option and the value, before anything runs.
foreach(case "--dt|nan" "--dt|inf" "--frames|12abc" "--frames|1e308" "--seed|-1")
    string(REPLACE "|" ";" args "${case}")
    list(GET args 0 option)
    list(GET args 1 value)
    execute_process(COMMAND ${MIRAGE} --headless --scene Demo --content ${CONTENT} ${option} ${value}
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 2)
        message(FATAL_ERROR "${option} ${value}: expected exit code 2, got ${rc}:\n${err}")
    endif()
    string(FIND "${err}" "mirage: ${option}: '${value}'" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${option} ${value}: the message does not name the option and value:\n${err}")
    endif()
endforeach()

# Files it cannot use are refused with their name and the reason, and a non-zero exit code:
# an input script is read only from a plain file (never waiting on a device or a pipe), and
# a recording, dump or run that cannot be written whole is reported; a run file is read
# only from a plain file too. Each case: the exit code,
# the words expected in the message, then the arguments, "!" between them.
set(fifo ${CMAKE_CURRENT_BINARY_DIR}/bad-arguments-fifo)
file(REMOVE ${fifo})
execute_process(COMMAND mkfifo ${fifo} RESULT_VARIABLE made)
set(headless "--headless!--scene!Demo!--frames!5!--content!${CONTENT}")
set(cases
    "2|the input script '${CONTENT}': it is a folder|${headless}!--input!${CONTENT}"
    "2|the input script '/dev/zero': it is not a plain file|${headless}!--input!/dev/zero"
    "2|the input script '/proc/self/mem': Input/output error|${headless}!--input!/proc/self/mem"
    "2|the recording '/dev/full': No space left on device|${headless}!--autoplay!--record!/dev/full"
    "1|the dump to '/dev/full': No space left on device|${headless}!--dump!/dev/full"
    "1|the input script '/dev/zero': it is not a plain file|--content!${CONTENT}!--input!/dev/zero"
    "2|the run '/dev/zero': it is not a plain file|--content!${CONTENT}!--verify!/dev/zero"
    "2|the run '${CONTENT}': it is a folder|--content!${CONTENT}!--watch!${CONTENT}"
    "2|the run '/dev/full': No space left on device|${headless}!--run-out!/dev/full"
    "2|--run-out takes no --store|${headless}!--store!${CMAKE_CURRENT_BINARY_DIR}/no-store!--run-out!r.run")
if(made EQUAL 0)
    list(APPEND cases "2|the input script '${fifo}': it is not a plain file|${headless}!--input!${fifo}")
endif()
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(POP_FRONT parts code expected)
    string(REPLACE "!" ";" parts "${parts}")
    execute_process(COMMAND ${MIRAGE} ${parts} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
    if(NOT rc EQUAL code)
        message(FATAL_ERROR "${parts}: expected exit code ${code}, got ${rc}:\n${err}")
    endif()
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${parts}: expected '${expected}' in the message, got:\n${err}")
    endif()
endforeach()
file(REMOVE ${fifo})
