# Dynamic arrays, small helpers and rectangles (portable); the Win32 helpers.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dynarray.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debug_out.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect.cpp)
if(WIN32)
    target_sources(figwin PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win_helpers.cpp)
endif()
