# GUI tests of the SAVE page and the export under Wine, over generated sample
# data.
if(WIN32)
    include(${CMAKE_SOURCE_DIR}/tests/win32/shell/sample_data.cmake.inc)
    fig_add_test(export_dlg_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/export_dlg_test.cpp ${CMAKE_SOURCE_DIR}/tests/win32/shell/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(export_dlg_test)
    fig_add_test(demo_export_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/demo_export_test.cpp ${CMAKE_SOURCE_DIR}/tests/win32/shell/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(demo_export_test)
    # The test runs the figtool of the same build.
    add_dependencies(demo_export_test figtool)
endif()
