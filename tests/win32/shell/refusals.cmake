# GUI tests of what the designer refuses and why (pictures too large, dresses
# sharing a folder, device names, two designers, the command line, debris of
# killed saves) under Wine, over generated sample data.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(refusals_test WIN32_ONLY
        SOURCES refusals_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(refusals_test)
endif()
