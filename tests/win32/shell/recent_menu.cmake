# The recent designs of the ﾌｧｲﾙ menu, under Wine.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(recent_menu_test WIN32_ONLY
        SOURCES recent_menu_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(recent_menu_test)
endif()
