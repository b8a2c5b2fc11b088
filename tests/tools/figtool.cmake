fig_add_test(figtool_test SOURCES figtool_test.cpp LIBS figtool_lib)
if(NOT WIN32)
    add_test(NAME figtool_cli COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/figtool_cli.sh $<TARGET_FILE:figtool>)
endif()
