# GUI tests of the design on the pages under Wine, over generated sample data.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(design_pages_test WIN32_ONLY
        SOURCES design_pages_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(design_pages_test)
endif()
