# Dynamic arrays, small helpers, rectangles, Shift-JIS text scans and the
# keys a text field keeps, the command line.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dynarray.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debug_out.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_scan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp)
