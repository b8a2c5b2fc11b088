# The sample data generator is a native build tool.
if(TARGET samplegen_lib)
    fig_add_test(samplegen_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/samplegen_test.cpp LIBS samplegen_lib)
    add_dependencies(samplegen_test samplegen)
    # The catalogue tool reads the generated folder as the designer would.
    if(TARGET figtool)
        add_test(NAME samplegen_figtool_check
                 COMMAND ${CMAKE_COMMAND} -DGEN=$<TARGET_FILE:samplegen> -DTOOL=$<TARGET_FILE:figtool>
                         -DWORK=${CMAKE_BINARY_DIR}/tests/tools/samplegen_check
                         -P ${CMAKE_CURRENT_LIST_DIR}/samplegen_check.cmake)
    endif()
endif()

# Character pictures composed without a window, over the generated data.
if(TARGET samplegen_lib)
    fig_add_test(character_picture_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/character_picture_test.cpp
                 LIBS samplegen_lib figcore)
endif()

# The export's composer against fresh compositions, over the generated data.
if(TARGET samplegen_lib)
    fig_add_test(composer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/composer_test.cpp LIBS samplegen_lib figcore)
endif()
