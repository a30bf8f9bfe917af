# The real `mirage --verify`: a pinned run reproduces (exit 0), the same run with one input
# changed does not and names the second its state first differs in (exit 1), and, in a
# virtual X display when XVFB_RUN is given, `--watch` plays a run to its end (exit 0).
#   -DMIRAGE=build/mirage -DCONTENT=content -DRUNS=tests/runs -DOUT=folder [-DXVFB_RUN=xvfb-run]
# verify(RUN CODE WORDS): --verify RUN exits with CODE and prints WORDS.
function(verify run code words)
    execute_process(COMMAND "${MIRAGE}" --content "${CONTENT}" --verify "${run}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    string(FIND "${out}${err}" "${words}" at)
    if(NOT rc EQUAL code OR at EQUAL -1)
        message(FATAL_ERROR "--verify ${run}: expected exit code ${code} and '${words}', got ${rc}:\n${out}${err}")
    endif()
endfunction()

verify("${RUNS}/Game1.run" 0 "Game1.run: reproduces its")

# A shot at frame 1200 becomes a jump: seconds 1 to 20 agree, second 21 does not.
file(MAKE_DIRECTORY "${OUT}")
file(READ "${RUNS}/Game1.run" text)
string(REPLACE "\n1200 key B\n" "\n1200 key Space\n" edited "${text}")
if(edited STREQUAL text)
    message(FATAL_ERROR "Game1.run has no line '1200 key B' to change")
endif()
file(WRITE "${OUT}/edited.run" "${edited}")
verify("${OUT}/edited.run" 1 "edited.run: does not reproduce: the state first differs at second 21 (frame 1260)")

if(XVFB_RUN)
    execute_process(COMMAND "${MIRAGE}" --headless --content "${CONTENT}" --scene Game1 --frames 90
                            --input "${RUNS}/../replays/Game1.txt" --run-out "${OUT}/short.run"
                    RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "a short run could not be made (${rc}):\n${err}")
    endif()
    execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1920x1080x24"
                            "${MIRAGE}" --content "${CONTENT}" --watch "${OUT}/short.run"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "--watch of a short run ended with ${rc}:\n${out}${err}")
    endif()
endif()
