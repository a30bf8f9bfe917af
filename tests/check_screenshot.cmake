# Plays a scene in a virtual X display, saves the window's picture and checks it: a PNG
# of the window's size that is not one flat colour.
#   -DXVFB_RUN=xvfb-run -DMIRAGE=build/mirage -DPNG_CHECK=png_check -DCONTENT=content -DOUT=file.png
file(REMOVE "${OUT}")
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
            "${MIRAGE}" --scene Demo --frames 20 --content "${CONTENT}" --store "${OUT}.save" --screenshot "${OUT}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the game in the virtual display ended with ${rc}:\n${out}${err}")
endif()
execute_process(COMMAND "${PNG_CHECK}" "${OUT}" 1280 720 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${err}")
endif()
# A recording that cannot be written whole (a full disk) is reported, with exit code 1.
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
            "${MIRAGE}" --scene Demo --frames 5 --content "${CONTENT}" --record /dev/full
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
string(FIND "${err}" "cannot write the recording '/dev/full': No space left on device" at)
if(NOT rc EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "a recording to /dev/full: expected exit code 1 and the reason, got ${rc}:\n${out}${err}")
endif()
