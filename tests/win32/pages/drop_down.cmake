# The pages' drop-down lists opened under Wine, over generated sample data.
if(WIN32)
    include(${CMAKE_SOURCE_DIR}/tests/win32/shell/sample_data.cmake.inc)
    fig_add_test(drop_down_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/drop_down_test.cpp ${CMAKE_SOURCE_DIR}/tests/win32/shell/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(drop_down_test)
endif()
