# The colour dialog driven as a user does, and the preview against the
# character picture composed without a window, under Wine.
if(WIN32)
    include(${CMAKE_SOURCE_DIR}/tests/win32/shell/sample_data.cmake.inc)
    fig_add_test(colour_dialog_test WIN32_ONLY
        SOURCES colour_dialog_test.cpp ${CMAKE_SOURCE_DIR}/tests/win32/shell/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(colour_dialog_test)
endif()
