# Dynamic arrays, small helpers, rectangles and Shift-JIS text scans.
target_sources(figcore PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dynarray.cpp
    ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/debug_out.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_scan.cpp)
