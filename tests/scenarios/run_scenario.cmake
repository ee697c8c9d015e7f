# Runs one scenario and compares its transcript with the expected one. A scenario whose
# NAME.status file exists must end with that exit status (the runner's own errors).
get_filename_component(dir ${SCENARIO} DIRECTORY)
get_filename_component(name ${SCENARIO} NAME_WE)
execute_process(COMMAND ${REPLAY} ${SCENARIO}
    OUTPUT_VARIABLE transcript ERROR_VARIABLE errors RESULT_VARIABLE status)
set(expected_status 0)
if(EXISTS ${dir}/${name}.status)
    file(STRINGS ${dir}/${name}.status expected_status LIMIT_COUNT 1)
endif()
if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${name}: exit status ${status}, expected ${expected_status}\n${errors}")
endif()
file(READ ${dir}/${name}.expected expected)
if(NOT transcript STREQUAL expected)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${transcript}")
    execute_process(COMMAND diff -u ${dir}/${name}.expected ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
    message(FATAL_ERROR "${name}: the transcript differs from ${name}.expected")
endif()
