fig_add_test(compose_preview_wnd_test SOURCES preview_wnd_test.cpp LIBS figwin WIN32_ONLY)
if(WIN32)
    # The scroll-drag case holds Control through SendInput; a window of a
    # parallel test taking the focus resets Wine's key state, so this program
    # runs alone.
    set_tests_properties(compose_preview_wnd_test PROPERTIES RUN_SERIAL TRUE)
endif()
