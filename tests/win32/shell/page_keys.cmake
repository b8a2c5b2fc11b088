# The page-switching keys and the preview's Shift+arrow step, under Wine.
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/sample_data.cmake.inc)
    fig_add_test(page_keys_test WIN32_ONLY
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_keys_test.cpp ${CMAKE_CURRENT_LIST_DIR}/gui_fixture.cpp
                $<TARGET_OBJECTS:figres>
        LIBS figwin)
    fig_gui_test(page_keys_test)
endif()
