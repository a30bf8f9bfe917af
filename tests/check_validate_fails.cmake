# `mirage --validate` on broken content must exit 1 and name every problem's place.
execute_process(COMMAND ${MIRAGE} --validate --content ${CONTENT} ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1)
    message(FATAL_ERROR "expected exit code 1, got ${rc}:\n${err}")
endif()
foreach(expected
        "sprites/broken/liar.png: 20000 x 20000 pixels is more than the 16777216 (4096 x 4096) a picture may have"
        "sounds/Short.wav: the WAV data chunk says 88200 bytes, but only 100 follow it in the file"
        "scenes/Broken.json: object 'crate': unknown component class 'RigidBdy' (did you mean 'RigidBody'?)"
        "scenes/Broken.json: object 'crate' > BoxCollider.size: expected [x, y]"
        "scenes/Broken.json: object 'crate' > BoxCollider.sise: BoxCollider has no setting 'sise' (did you mean 'size'?)"
        "scenes/Broken.json: object 'crate' > Armcontroller.ob: refers to 'nowhere'"
        "scenes.json: scene #1: the file 'scenes/Missing.json' does not exist")
    string(FIND "${err}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing from the report: ${expected}\n--- report ---\n${err}")
    endif()
endforeach()
