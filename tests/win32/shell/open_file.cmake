# Designs opened from the command line and by a drop, under Wine.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(open_file_test WIN32_ONLY
        SOURCES open_file_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(open_file_test)
endif()
