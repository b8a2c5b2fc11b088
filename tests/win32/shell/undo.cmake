# Undo and redo of the design's edits through the 編集 menu, under Wine.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(undo_test WIN32_ONLY
        SOURCES undo_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(undo_test)
endif()
