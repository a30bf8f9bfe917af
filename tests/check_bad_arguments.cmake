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
