# Where the folder chooser and the file dialogs start, under Wine.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(folders_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/folders_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(folders_test)
    # It opens the folder chooser, as dirkit_chooser_test does.
    set_property(TEST folders_test APPEND PROPERTY RESOURCE_LOCK folder_chooser)
endif()
