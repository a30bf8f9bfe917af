# Fails when docs/classes.md is not what `mirage --classes` prints now.
execute_process(COMMAND ${MIRAGE} --classes OUTPUT_VARIABLE now RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mirage --classes failed")
endif()
file(READ ${EXPECTED} committed)
if(NOT now STREQUAL committed)
    message(FATAL_ERROR "docs/classes.md is out of date: run `build/mirage --classes > docs/classes.md`")
endif()
