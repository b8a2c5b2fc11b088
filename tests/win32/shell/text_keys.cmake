# The keys a text field keeps from the main window's accelerators, under Wine.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(text_keys_test WIN32_ONLY
        SOURCES text_keys_test.cpp gui_fixture.cpp $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(text_keys_test)
endif()
