# GUI tests of the main window under Wine, over generated sample data.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(main_window_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(main_window_test)
    target_compile_definitions(main_window_test PRIVATE FIG_PROJECT_VERSION="${PROJECT_VERSION}")
    # The notices about an unusable data folder and unreadable pictures.
    fig_add_test(startup_notice_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/startup_notice_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(startup_notice_test)
endif()
