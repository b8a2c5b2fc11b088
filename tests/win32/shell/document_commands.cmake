# GUI tests of the document commands under Wine, over generated sample data.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(document_commands_test WIN32_ONLY
        SOURCES document_commands_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(document_commands_test)
endif()
