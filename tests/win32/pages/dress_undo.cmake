# Undo and redo of the DRESS page's edits and the SAVE page's folder, under
# Wine, over generated sample data and the demo design.
if(WIN32)
    include(${CMAKE_SOURCE_DIR}/tests/win32/shell/sample_data.cmake.inc)
    fig_add_test(dress_undo_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/dress_undo_test.cpp ${CMAKE_SOURCE_DIR}/tests/win32/shell/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(dress_undo_test)
endif()
