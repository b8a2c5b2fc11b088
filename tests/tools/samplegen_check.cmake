# cmake -DGEN=samplegen -DTOOL=figtool -DWORK=dir -P samplegen_check.cmake
#
# Generates a sample data folder and has figtool read it as the designer
# would: "check" must find no fault, and "catalogue" must list the demo set.
# (This folder's CMakeLists.txt includes every fragment; as a fragment this
# file does nothing.)
if(NOT CMAKE_SCRIPT_MODE_FILE)
    return()
endif()
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GEN} ${WORK}/data --no-preview RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "samplegen failed: ${rc}")
endif()

execute_process(COMMAND ${TOOL} check ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "(^|\n)0 faults")
    message(FATAL_ERROR "figtool check reported faults (exit ${rc})")
endif()

execute_process(COMMAND ${TOOL} catalogue ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "figtool catalogue failed: ${rc}")
endif()
# One line per entry; the accessory list starts with the built-in "none".
foreach(pair accessories=6 eyes=3 brows=3 cheeks=2 mouths=3 hairs=4 expressions=8 dresses=3)
    string(REPLACE "=" ";" kv ${pair})
    list(GET kv 0 list)
    list(GET kv 1 want)
    string(REGEX MATCHALL "(^|\n)${list}\t" hits "${out}")
    list(LENGTH hits got)
    if(NOT got EQUAL want)
        message(FATAL_ERROR "catalogue list ${list}: ${got} entries, expected ${want}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
