# GUI tests of the export options dialog under Wine, over generated sample data.
if(WIN32)
    include(${CMAKE_SOURCE_DIR}/tests/win32/shell/sample_data.cmake.inc)
    fig_add_test(export_options_dlg_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/export_options_dlg_test.cpp
                ${CMAKE_SOURCE_DIR}/tests/win32/shell/gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(export_options_dlg_test)
endif()
